/*
 * Shows product details, a link to the home page and, when a state was given, the data folder. The
 * constructor lays out fixed captions and empty value labels, and showEvent fills the values at
 * each showing, so they follow the current product, language and folder. Clicks on the logo and on
 * the web address arrive through one event filter, because plain labels have no click signal.
 */
#include "ui/UAbout.h"

#include "platform/UrlOpener.h"
#include "shell/AppState.h"
#include "shell/ProductTypes.h"
#include "ui/Style.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace lintara {

namespace {

// The maker's mark, drawn rather than shipped as a picture.
QPixmap makerLogo() {
    // The size equals that of the Image2 label, so its scaled contents are drawn one to one. The
    // transparent fill is needed because a new pixmap starts with undefined content, which would
    // show at the rounded corners.
    QPixmap pixmap(81, 81);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kPressedColour);
    p.setPen(Qt::NoPen);
    // Starts at 2 and ends at 2 + 77 = 79, leaving 2 pixels free on each side of the 81.
    p.drawRoundedRect(QRectF(2, 2, 77, 77), 12, 12);
    QFont font = baseFont();
    // Sized in pixels, not points, so the letter keeps its proportion to the box at any screen
    // resolution.
    font.setPixelSize(48);
    font.setBold(true);
    p.setFont(font);
    // Text is drawn with the pen, which was switched off for the box and has to be set again.
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("M"));
    return pixmap;
}

} // namespace

TFAbout::TFAbout(const ProductInfo& product, IUrlOpener& urls, QWidget* parent)
    : QDialog(parent), product_(product), urls_(urls) {
    setObjectName(QStringLiteral("FAbout"));
    applyWindowStyle(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(51, 51, 51));
    setPalette(palette);
    setFixedDialogFrame(this, 406, 172); // the bottom line shows the data folder
    setWindowTitle(QStringLiteral("About..."));

    Image2 = new QLabel(this);
    Image2->setGeometry(32, 24, 81, 81);
    Image2->setScaledContents(true);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);

    QLabel* label1 = makeLabel(this, 128, 24, QStringLiteral("Software Lintara "));
    QFont titleFont = baseFont();
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    label1->setFont(titleFont);
    label1->adjustSize();
    Label2 = makeLabel(this, 128, 39);
    makeLabel(this, 128, 62, QStringLiteral("Software Code : "));
    Label9 = makeLabel(this, 240, 62);
    makeLabel(this, 128, 77, QStringLiteral("Version :"));
    Label10 = makeLabel(this, 240, 77);
    makeLabel(this, 128, 93, QStringLiteral("Document Code :"));
    Label12 = makeLabel(this, 240, 93);

    Label4 = makeLabel(this, 297, 131, toQ(std::string(maker::kWebAddressText)));
    Label4->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label4->adjustSize();
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->installEventFilter(this);

    dataFolderCaption_ = makeLabel(this, 32, 150);
    // Starts at the same place as its caption; showEvent moves it to the right once the caption's
    // width is known. Without a state both labels stay empty.
    dataFolder_ = makeLabel(this, 32, 150);
    dataFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QPushButton* ok = makeButton(this, 32, 115, 81, 22);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::showEvent(QShowEvent* event) {
    if (Image2->pixmap().isNull()) Image2->setPixmap(makerLogo()); // drawn when first needed
    setLabelText(Label2, toQ(std::string(product_.description)));
    setLabelText(Label9, toQ(std::string(product_.code)));
    setLabelText(Label10, toQ(std::string(product_.version)));
    setLabelText(Label12, toQ(std::string(product_.documentCode)));
    if (state_) {
        // A long path loses its middle rather than running out of the box; the tip holds it all.
        setLabelText(dataFolderCaption_, toQ(state_->text(1608)));
        // Measured after the caption is set, since its width changes with the language. With a
        // caption 80 wide at 32, left is 32 + 80 + 6 = 118, and in a dialog 406 wide the path gets
        // 406 - 8 - 118 = 280 pixels.
        const int left = dataFolderCaption_->x() + dataFolderCaption_->width() + 6;
        const QString folder = QDir::toNativeSeparators(toQ(state_->AppDir));
        dataFolder_->setText(
            dataFolder_->fontMetrics().elidedText(folder, Qt::ElideMiddle, width() - 8 - left));
        dataFolder_->setToolTip(folder);
        dataFolder_->move(left, dataFolderCaption_->y());
        dataFolder_->adjustSize();
    }
    QDialog::showEvent(event);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, which is valid only for mouse events. Returning
    // true ends the handling of the click; other events take the usual route.
    if ((watched == Image2 || watched == Label4) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        urls_.open(homePageUrl(product_));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lintara
