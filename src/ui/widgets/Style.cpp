#include "ui/widgets/Style.h"

#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lintara {

QString toQ(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(s.data()), qsizetype(s.size()));
}

QFont baseFont() {
    // Font matching falls back to the sans-serif family when Verdana is not installed; asking
    // the font database first would cost a full font scan at start-up.
    static const QFont font = [] {
        QFont f(QStringLiteral("Verdana"), 8);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }();
    return font;
}

void applyWindowStyle(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, kWindowColour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(baseFont());
}

QLabel* makeLabel(QWidget* parent, int left, int top, const QString& text) {
    auto* label = new QLabel(parent);
    // Names and translated texts are shown as typed: a leading tag is no markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->move(left, top);
    label->adjustSize();
    return label;
}

void setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

namespace {

// A panel with a thin line along its edge next to the window's middle.
class EdgePanel : public QFrame {
public:
    EdgePanel(QWidget* parent, bool lineAtBottom) : QFrame(parent), lineAtBottom_(lineAtBottom) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QColor(192, 192, 192));
        const int y = lineAtBottom_ ? height() - 1 : 0;
        painter.drawLine(0, y, width(), y);
    }

private:
    bool lineAtBottom_;
};

} // namespace

HeaderLabels makeHeaderPanel(QWidget* window, const QString& productCode, int height) {
    auto* panel = new EdgePanel(window, true);
    panel->setObjectName(QStringLiteral("P_Header"));
    panel->setGeometry(0, 0, window->width(), height);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);

    HeaderLabels h;
    h.panel = panel;
    h.productCode = new QLabel(panel);
    h.productCode->setTextFormat(Qt::PlainText);
    h.productCode->setText(productCode);
    h.productCode->setObjectName(QStringLiteral("productCode"));
    QFont codeFont = baseFont();
    codeFont.setPixelSize(32);
    h.productCode->setFont(codeFont);
    QPalette grey = h.productCode->palette();
    grey.setColor(QPalette::WindowText, kGreyText);
    h.productCode->setPalette(grey);
    h.productCode->move(16, 8);
    h.productCode->adjustSize();

    h.title = new QLabel(panel);
    h.title->setTextFormat(Qt::PlainText);
    h.title->setObjectName(QStringLiteral("title"));
    QFont bold = baseFont();
    bold.setBold(true);
    h.title->setFont(bold);
    h.title->setPalette(grey);
    h.title->move(16, 42);
    return h;
}

QFrame* makeBottomPanel(QWidget* window, int height) {
    auto* panel = new EdgePanel(window, false);
    panel->setObjectName(QStringLiteral("P_Bottom"));
    panel->setGeometry(0, window->height() - height, window->width(), height);
    return panel;
}

namespace {

// Enter presses the focused button, as Space does; the dialog's default button takes Enter only
// when no button has the focus. (Not auto-default: that would make the focused button the
// dialog's default and let Enter in a grid or a list press a button.)
class EnterPressesButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            if (isEnabled()) click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

QPushButton* makeButton(QWidget* parent, int left, int top, int width, int height) {
    auto* button = new EnterPressesButton(parent);
    button->setGeometry(left, top, width, height);
    button->setAutoDefault(false);
    return button;
}

void nameControls(std::initializer_list<std::pair<QObject*, const char*>> controls) {
    for (const auto& [control, name] : controls) control->setObjectName(QLatin1String(name));
}

void setFixedDialogFrame(QWidget* window, int clientWidth, int clientHeight) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientWidth, clientHeight);
}

QLabel* makeLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setWholeText(QLabel* label, const QString& text) {
    label->setIndent(0);
    setLabelText(label, text);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text));
}

QPushButton* makeButton(QWidget* parent) {
    auto* button = new EnterPressesButton(parent);
    button->setAutoDefault(false);
    button->setMinimumSize(110, 28);
    return button;
}

DialogFrame makeDialogFrame(QWidget* window, const QString& productCode) {
    DialogFrame f;
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    f.header = makeHeaderPanel(window, productCode);
    f.header.panel->setFixedHeight(kHeaderHeight);
    auto* headerRows = new QVBoxLayout(f.header.panel);
    headerRows->setContentsMargins(16, 8, 16, 6);
    headerRows->setSpacing(0);
    headerRows->addWidget(f.header.productCode);
    headerRows->addStretch();
    headerRows->addWidget(f.header.title);
    outer->addWidget(f.header.panel);

    f.body = new QVBoxLayout;
    f.body->setContentsMargins(16, 10, 16, 10);
    outer->addLayout(f.body, 1);

    f.bottom = makeBottomPanel(window);
    f.bottom->setFixedHeight(kBottomPanelHeight);
    f.buttons = new QHBoxLayout(f.bottom);
    f.buttons->setContentsMargins(16, 6, 16, 6);
    f.buttons->setSpacing(8);
    outer->addWidget(f.bottom);
    return f;
}

void setDialogFrame(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

QRect availableScreenArea(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void fitWindow(QWidget* window, QSize englishSize) {
    // Sizes the layouts remember from before controls were shown or hidden are forgotten, so
    // that the sizes asked for below are current even before the window is first shown.
    QList<QWidget*> controls;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->window() == window) controls.push_back(child);
    for (QLayout* layout : window->findChildren<QLayout*>())
        if (layout->parentWidget() && layout->parentWidget()->window() == window)
            layout->invalidate();
    for (QWidget* control : controls) control->updateGeometry();
    // The title bar and borders take room beside the client area; before the window is shown
    // Qt does not know them, so a typical frame is allowed for.
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const int frameWidth = window->isVisible() ? frame.width() - client.width() : 16;
    const int frameHeight = window->isVisible() ? frame.height() - client.height() : 39;
    const QRect area = availableScreenArea(window);
    const QSize room(area.width() - frameWidth, area.height() - frameHeight);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setMinimumSize(window->minimumSizeHint().boundedTo(room));
    window->resize(englishSize.expandedTo(window->sizeHint()).boundedTo(room));
    // The controls take their places now rather than after the next round of events.
    if (QLayout* layout = window->layout()) layout->activate();
    for (QWidget* control : controls)
        if (QLayout* layout = control->layout()) layout->activate();
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    setToolTip(text);
    updateGeometry();
    elide();
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    mode_ = mode;
    elide();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 4,
            QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(fullText_) + 2 * margin(), QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    setText(fontMetrics().elidedText(fullText_, mode_, contentsRect().width()));
}

} // namespace lintara
