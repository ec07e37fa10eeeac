#include "ui/shell/AboutDialog.h"

#include "platform/UrlOpener.h"
#include "core/product/ProductTypes.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Style.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace lintara {

namespace {

// The maker's mark, drawn rather than shipped as a picture.
QPixmap makerLogo() {
    QPixmap pixmap(81, 81);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kPressedColour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 77, 77), 12, 12);
    QFont font = baseFont();
    font.setPixelSize(48);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("M"));
    return pixmap;
}

} // namespace

AboutDialog::AboutDialog(const AppState& state, IUrlOpener& urls, QWidget* parent)
    : QDialog(parent), state_(state), product_(*state.product), urls_(urls) {
    setObjectName(QStringLiteral("AboutDialog"));
    applyWindowStyle(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(51, 51, 51));
    setPalette(palette);
    setFixedDialogFrame(this, 406, 172); // the bottom line shows the data folder
    setWindowTitle(QStringLiteral("About..."));

    logo = new QLabel(this);
    logo->setGeometry(32, 24, 81, 81);
    logo->setScaledContents(true);
    logo->setCursor(Qt::PointingHandCursor);
    logo->installEventFilter(this);

    QLabel* label1 = makeLabel(this, 128, 24, QStringLiteral("Software Lintara "));
    QFont titleFont = baseFont();
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    label1->setFont(titleFont);
    label1->adjustSize();
    descriptionLabel = makeLabel(this, 128, 39);
    makeLabel(this, 128, 62, QStringLiteral("Software Code : "));
    codeLabel = makeLabel(this, 240, 62);
    makeLabel(this, 128, 77, QStringLiteral("Version :"));
    versionLabel = makeLabel(this, 240, 77);
    makeLabel(this, 128, 93, QStringLiteral("Document Code :"));
    documentCodeLabel = makeLabel(this, 240, 93);

    webAddressLabel = makeLabel(this, 297, 131, toQ(std::string(maker::kWebAddressText)));
    webAddressLabel->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    webAddressLabel->adjustSize();
    webAddressLabel->setCursor(Qt::PointingHandCursor);
    webAddressLabel->installEventFilter(this);

    dataFolderCaption = makeLabel(this, 32, 150);
    dataFolder = makeLabel(this, 32, 150);
    dataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QPushButton* ok = makeButton(this, 32, 115, 81, 22);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    nameControls({{descriptionLabel, "descriptionLabel"},
                  {codeLabel, "codeLabel"},
                  {versionLabel, "versionLabel"},
                  {documentCodeLabel, "documentCodeLabel"},
                  {webAddressLabel, "webAddressLabel"},
                  {logo, "logo"},
                  {dataFolderCaption, "dataFolderCaption"},
                  {dataFolder, "dataFolder"},
                  {ok, "okButton"}});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    logo->setPixmap(makerLogo());
    setLabelText(descriptionLabel, toQ(std::string(product_.description)));
    setLabelText(codeLabel, toQ(std::string(product_.code)));
    setLabelText(versionLabel, toQ(std::string(product_.version)));
    setLabelText(documentCodeLabel, toQ(std::string(product_.documentCode)));
    retranslate();
}

void AboutDialog::retranslate() {
    setLabelText(dataFolderCaption, toQ(state_.text(TextId::DataFolder)));
    load(); // the folder follows its caption, whose width the language sets
}

void AboutDialog::load() {
    // A long path loses its middle rather than running out of the box; the tip holds it all.
    const int left = dataFolderCaption->x() + dataFolderCaption->width() + 6;
    const QString folder = QDir::toNativeSeparators(toQ(state_.appDir));
    dataFolder->setText(
        dataFolder->fontMetrics().elidedText(folder, Qt::ElideMiddle, width() - 8 - left));
    dataFolder->setToolTip(folder);
    dataFolder->move(left, dataFolderCaption->y());
    dataFolder->adjustSize();
}

void AboutDialog::open() {
    load();
    exec();
}

void AboutDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == logo || watched == webAddressLabel) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        urls_.open(homePageUrl(product_));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lintara
