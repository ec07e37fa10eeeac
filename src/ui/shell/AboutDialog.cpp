/*
 * Builds a fixed box of product facts with the data folder below it. The constructor makes and
 * lays out the controls, fills in the English product texts once and ends in retranslate(), which
 * captions the folder line, has load() show the path and then sizes the window. A later language
 * change needs just that last part, since nothing else here comes from the catalogue. Clicks on
 * the logo and the web address both arrive in eventFilter(), which opens the product's home page.
 * The dialog refers to the caller's AppState and IUrlOpener, so both must outlive it.
 */
#include "ui/shell/AboutDialog.h"

#include "platform/UrlOpener.h"
#include "core/product/ProductTypes.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Style.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace lintara {

namespace {

// The maker's mark, drawn rather than shipped as a picture.
QPixmap makerLogo() {
    // The same 81 pixels as the logo label, so its scaled contents are drawn one to one. The
    // square leaves a margin of 2 on each side: 2 + 77 + 2 = 81.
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

// product_ is bound to *state.product here, once. The pointer must therefore be set before the
// dialog is built, and pointing it elsewhere later does not change what the box shows.
AboutDialog::AboutDialog(const AppState& state, IUrlOpener& urls, QWidget* parent)
    : Dialog(parent), state_(state), product_(*state.product), urls_(urls) {
    setObjectName(QStringLiteral("AboutDialog"));
    applyWindowStyle(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(51, 51, 51));
    setPalette(palette);
    setDialogFrame(this);
    setWindowTitle(QStringLiteral("About..."));

    logo = new QLabel(this);
    logo->setFixedSize(81, 81);
    logo->setScaledContents(true);
    logo->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so its mouse events are watched from eventFilter().
    logo->installEventFilter(this);

    QLabel* label1 = makeLabel(this);
    label1->setText(QStringLiteral("Software Lintara "));
    QFont titleFont = baseFont();
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    label1->setFont(titleFont);
    descriptionLabel = makeLabel(this);
    codeLabel = makeLabel(this);
    versionLabel = makeLabel(this);
    documentCodeLabel = makeLabel(this);

    webAddressLabel = makeLabel(this);
    webAddressLabel->setText(toQ(std::string(maker::kWebAddressText)));
    webAddressLabel->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    webAddressLabel->setCursor(Qt::PointingHandCursor);
    webAddressLabel->installEventFilter(this);

    dataFolderCaption = makeLabel(this);
    dataFolder = new ElidedLabel(this);
    // A long path loses its middle rather than running out of the box; the tip holds it all.
    dataFolder->setElideMode(Qt::ElideMiddle);
    dataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QPushButton* ok = makeButton(this);
    ok->setText(QStringLiteral("OK"));
    ok->setMinimumSize(81, 22);
    // Grows with the font but never goes below 81 by 22: a text 20 wide asks for 20 + 16 = 36 and
    // still gets 81, while one 90 wide gets 106.
    ok->setFixedSize(std::max(81, ok->fontMetrics().horizontalAdvance(ok->text()) + 16),
                     std::max(22, ok->fontMetrics().height() + 8));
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

    // The logo over OK at the left; the product's lines beside it, the web address below them;
    // the data folder along the bottom.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 24, 8, 8);
    outer->setSpacing(13);
    auto* top = new QHBoxLayout;
    top->setSpacing(15);
    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    left->addWidget(logo);
    left->addWidget(ok);
    left->addStretch();
    top->addLayout(left);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(label1);
    right->addWidget(descriptionLabel);
    right->addSpacing(8);
    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(6);
    facts->setVerticalSpacing(2);
    // Keeps the values in one straight column even where a caption is shorter than 106.
    facts->setColumnMinimumWidth(0, 106);
    int row = 0;
    for (const auto& [caption, value] :
         {std::pair{"Software Code : ", codeLabel}, std::pair{"Version :", versionLabel},
          std::pair{"Document Code :", documentCodeLabel}}) {
        QLabel* captionLabel = makeLabel(this);
        captionLabel->setText(QLatin1String(caption));
        facts->addWidget(captionLabel, row, 0);
        facts->addWidget(value, row, 1);
        ++row;
    }
    facts->setColumnStretch(1, 1);
    right->addLayout(facts);
    right->addStretch();
    right->addWidget(webAddressLabel, 0, Qt::AlignRight);
    top->addLayout(right, 1);
    outer->addLayout(top);
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(6);
    folderRow->addWidget(dataFolderCaption);
    folderRow->addWidget(dataFolder, 1);
    outer->addLayout(folderRow);

    logo->setPixmap(makerLogo());
    descriptionLabel->setText(toQ(std::string(product_.description)));
    codeLabel->setText(toQ(std::string(product_.code)));
    versionLabel->setText(toQ(std::string(product_.version)));
    documentCodeLabel->setText(toQ(std::string(product_.documentCode)));
    // Comes last because it works on controls made above, and because the folder path and the
    // window size are set nowhere else in the constructor.
    retranslate();
}

void AboutDialog::retranslate() {
    // Both texts are in place before fitWindow() runs, so a longer caption or path is there when
    // the window is sized.
    setWholeText(dataFolderCaption, toQ(state_.text(TextId::DataFolder)));
    load();
    fitWindow(this, {406, 172});
    // The folder moves with its caption at once, shown or not.
    layout()->activate();
}

// toNativeSeparators affects only what is shown: on Windows C:/Tools/Data reads C:\Tools\Data,
// while state_.appDir keeps its form.
void AboutDialog::load() { dataFolder->setFullText(QDir::toNativeSeparators(toQ(state_.appDir))); }

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, as only a mouse event may be read as QMouseEvent.
    // Returning true ends the event here, so the label itself does not see that release.
    if ((watched == logo || watched == webAddressLabel) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        urls_.open(homePageUrl(product_));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lintara
