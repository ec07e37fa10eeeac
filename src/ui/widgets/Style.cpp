#include "ui/widgets/Style.h"

#include <QDialog>
#include <QFrame>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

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
    auto* label = new QLabel(text, parent);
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
    h.productCode = new QLabel(productCode, panel);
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

QPushButton* makeButton(QWidget* parent, int left, int top, int width, int height) {
    auto* button = new QPushButton(parent);
    button->setGeometry(left, top, width, height);
    button->setAutoDefault(false);
    return button;
}

void setFixedDialogFrame(QWidget* window, int clientWidth, int clientHeight) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientWidth, clientHeight);
}

} // namespace lintara
