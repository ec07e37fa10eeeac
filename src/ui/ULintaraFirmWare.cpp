/*
 * Draws the home window and turns clicks on its step buttons into work on the AppState it owns.
 * The constructor makes the controls first, then runs startUp, and only then fills in the texts,
 * because those come from the loaded state. Btn_Click handles five steps itself and looks up the
 * others in stepActions_, which run only while a configuration is active. The dialogs and the
 * other step actions are handed in after construction through setDialogs and setStepAction.
 * Closing the window writes the settings.
 */
#include "ui/ULintaraFirmWare.h"

#include "image/Image.h"
#include "platform/UrlOpener.h"
#include "ui/PictureButton.h"
#include "exports/PointListTexts.h"
#include "ui/Prompter.h"
#include "ui/UAbout.h"
#include "ui/UNew_Project.h"
#include "ui/UOpenConf.h"
#include "ui/USoftOptions.h"
#include "ui/WorkbookExport.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace lintara {

namespace {

constexpr int kClientWidth = 694;
constexpr int kStepLeft = 80;

// The palette and font are changed on copies, so each has to be set back on the label to take
// effect.
QLabel* greyLabel(QWidget* parent, int left, int top, bool bold) {
    QLabel* label = makeLabel(parent, left, top);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kGreyText);
    label->setPalette(palette);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

TFLintaraFirmWare::TFLintaraFirmWare(const std::filesystem::path& appDir, Prompter& prompter,
                                     IUrlOpener& urls)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      prompter_(prompter), urls_(urls) {
    setObjectName(QStringLiteral("FLintaraFirmWare"));
    applyWindowStyle(this);
    resize(kClientWidth, 528);

    // Fixed controls.
    header_.L_SW_Code = greyLabel(this, 16, 8, false);
    QFont codeFont = baseFont();
    codeFont.setPixelSize(32);
    header_.L_SW_Code->setFont(codeFont);
    header_.L_SW_Desc = greyLabel(this, 16, 42, true);
    L_Begin = greyLabel(this, 16, 84, true);

    auto* shape2 = new QFrame(this);
    shape2->setGeometry(80, 70, 348, 36);
    shape2->setStyleSheet(QStringLiteral("border: 1px solid silver; background: transparent;"));
    L_Name_Conf = greyLabel(this, 87, 75, false);
    L_Name_Conf_L2 = greyLabel(this, 87, 88, false);

    LL_Update = makeLabel(this, 208, 19);
    LL_Update->setGeometry(208, 19, 294, 17);
    LL_Update->hide();

    struct ButtonSpec {
        Step step;
        Glyph glyph;
        bool yellowHot;
        int left, top, size;
    };
    // A size of 0 stands for the common 170 by 36 button; any other value gives a square. The four
    // rows with top 0 get their place in layoutProductType, which also moves CreateBin down from
    // 332 to 376.
    const ButtonSpec specs[] = {
        {Step::Info, Glyph::Info, true, 516, 8, 50},
        {Step::Opz, Glyph::Options, true, 574, 8, 50},
        {Step::Close, Glyph::Close, true, 632, 8, 50},
        {Step::New, Glyph::NewFolder, false, kStepLeft, 112, 0},
        {Step::Open, Glyph::OpenFolder, false, 258, 112, 0},
        {Step::Prm_Gen, Glyph::Network, true, kStepLeft, 156, 0},
        {Step::BACnet_SetAccess, Glyph::Table, true, kStepLeft, 0, 0},
        {Step::SNMP_Trap, Glyph::List, true, kStepLeft, 0, 0},
        {Step::BACnet_EDE_File, Glyph::Document, true, kStepLeft, 0, 0},
        {Step::SNMP_MIB, Glyph::Tree, true, kStepLeft, 0, 0},
        {Step::CreateBin, Glyph::Update, false, kStepLeft, 332, 0},
    };
    for (const ButtonSpec& s : specs) {
        auto* b = new PictureButton(this, s.glyph,
                                    s.yellowHot ? kHotYellow : kSkyBlue);
        if (s.size > 0)
            b->setGeometry(s.left, s.top, s.size, s.size);
        else
            b->setGeometry(s.left, s.top, 170, 36);
        b->hide();
        // The click handler outlives this loop and its table, so it captures a copy of the step
        // and no reference to s.
        const Step step = s.step;
        connect(b, &QAbstractButton::clicked, this, [this, step] { Btn_Click(step); });
        buttons_[s.step] = b;
    }
    // The four buttons left out here stay hidden until layoutProductType has placed them.
    for (Step s : {Step::Info, Step::Opz, Step::Close, Step::New, Step::Open, Step::Prm_Gen,
                   Step::CreateBin})
        buttons_[s]->show();
    Btn_ExportWorkbook = new PictureButton(this, Glyph::Table, kHotYellow);
    Btn_ExportWorkbook->resize(170, 36);
    // This button is no Step and does not pass through Btn_Click, so it repeats the test for an
    // active configuration, with the same message.
    connect(Btn_ExportWorkbook, &QAbstractButton::clicked, this, [this] {
        if (!state_.configurationActive()) {
            prompter_.error(this, toQ(state_.text(18)));
            return;
        }
        exportPointListWorkbook(this, state_, prompter_);
    });

    // The labels share the 44 pixel pitch of the button rows. Label 0 sits at 128, which is 16
    // below the top of the first row at 112.
    for (int i = 0; i < 9; ++i) {
        L_Step[i] = greyLabel(this, 16, 128 + 44 * i, true);
        L_Step[i]->hide();
    }
    L_Marvolt = greyLabel(this, 565, 392, true);
    L_Marvolt->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal; eventFilter picks up the mouse release instead.
    L_Marvolt->installEventFilter(this);
    L_Marvolt->hide();
    Shape1 = new QFrame(this);
    Shape1->setStyleSheet(QStringLiteral("background: rgb(160, 160, 160);"));

    // Moves and shows controls through their pointers, so it has to come after all of them are
    // created.
    layoutProductType();
    stepActions_[Step::CreateBin] = [this] { Update_Device(); };

    // Armed by the settings; what it checks comes with the update check.
    Timer_Update = new QTimer(this);
    Timer_Update->setInterval(60000);

    // The timer rule, captions and texts below read state_, so this has to run before them. A
    // failed language load does not stop the window; it is reported at the end of the constructor.
    const LoadResult language = startUp(state_, appDir);
    applyTimerRule();

    setWindowTitle(toQ(std::string(state_.product->caption)));
    setLabelText(header_.L_SW_Code, toQ(std::string(state_.product->code)));
    setLabelText(header_.L_SW_Desc, toQ(std::string(state_.product->description)));
    setLabelText(L_Marvolt, toQ(std::string(maker::kWebAddressText)));
    showConfigurationBox();
    Set_Lang();

    // Tab order follows the steps from top to bottom.
    QWidget* previous = nullptr;
    // Links each button behind the one before it; the first has no predecessor.
    for (Step s : {Step::New, Step::Open, Step::Prm_Gen, Step::BACnet_SetAccess, Step::SNMP_Trap,
                   Step::BACnet_EDE_File, Step::SNMP_MIB, Step::CreateBin, Step::Info, Step::Opz,
                   Step::Close}) {
        if (previous) setTabOrder(previous, buttons_[s]);
        previous = buttons_[s];
    }

    // The window is still hidden inside its own constructor, so the message gets no parent.
    if (!language.ok)
        prompter_.error(nullptr, toQ(language.message) +
                                     QStringLiteral("\nThe built-in English texts are used."));
}

void TFLintaraFirmWare::layoutProductType() {
    // Product-specific buttons in rows 44 pixels apart from top 200; "Update Device" last.
    int top = 200;
    // The four buttons land at 200, 244, 288 and 332, which leaves top at 376 for CreateBin.
    for (Step s : {Step::BACnet_SetAccess, Step::SNMP_Trap, Step::BACnet_EDE_File, Step::SNMP_MIB}) {
        buttons_[s]->move(kStepLeft, top);
        buttons_[s]->show();
        top += 44;
    }
    // Beside the two table steps it reads from.
    Btn_ExportWorkbook->move(kStepLeft + 178, buttons_[Step::BACnet_SetAccess]->y());
    const int t = top; // 376 for this product
    // The rows are New with Open, Prm_Gen, the four product steps and CreateBin. The last label,
    // number 6, lies at 128 + 44 * 6 = 392, level with the CreateBin row at 376 + 16.
    const int stepsShown = 7;
    for (int i = 0; i < stepsShown; ++i) L_Step[i]->show();
    L_Marvolt->move(565, L_Step[stepsShown - 1]->y());
    L_Marvolt->show();
    buttons_[Step::CreateBin]->move(kStepLeft, t);
    Shape1->setGeometry(10, t + 51, 674, 1);
    // With t at 376 the height is 528 and the separator lies at 427, with 10 pixels free on both
    // sides (694 - 10 - 674).
    setFixedSize(kClientWidth, t + 152);
}

// Only the pointers are stored. The handlers test them for null, so a click before this call opens
// nothing.
void TFLintaraFirmWare::setDialogs(TFNew_Project* newProject, TFOpenConf* openConf,
                                   TFAbout* about, TFSoftOptions* options) {
    newProject_ = newProject;
    openConf_ = openConf;
    about_ = about;
    options_ = options;
}

// A second call for the same step replaces the earlier action, including the one the constructor
// sets for CreateBin.
void TFLintaraFirmWare::setStepAction(Step step, std::function<void()> action) {
    stepActions_[step] = std::move(action);
}

// The steps that return inside the switch work without a configuration. The others fall through to
// the test below, so an action in stepActions_ need not check for an active configuration itself.
void TFLintaraFirmWare::Btn_Click(Step step) {
    switch (step) {
    case Step::New: Create_New_Project(); return;
    case Step::Open: Open_Project(); return;
    case Step::Close: close(); return;
    case Step::Info:
        if (about_) about_->exec();
        return;
    case Step::Opz:
        if (options_ && options_->exec() == QDialog::Accepted) {
            Save_Setting();
            // The timer follows the settings in memory, even when Save_Setting could not write
            // them to disk.
            applyTimerRule();
        }
        return;
    default: break;
    }
    if (!state_.configurationActive()) {
        prompter_.error(this, toQ(state_.text(18)));
        return;
    }
    // A step without an action is silently ignored. Calling an empty std::function would throw,
    // hence the second test.
    if (const auto it = stepActions_.find(step); it != stepActions_.end() && it->second)
        it->second();
}

void TFLintaraFirmWare::Set_Lang() {
    setLabelText(L_Begin, toQ(state_.text(0)));
    // Labels 0 to 7 take the consecutive entries 1 to 8; the ninth label breaks the sequence with
    // entry 22.
    for (int i = 0; i < 8; ++i) setLabelText(L_Step[i], toQ(state_.text(1 + i)));
    setLabelText(L_Step[8], toQ(state_.text(22)));
    buttons_[Step::Info]->setToolTip(toQ(state_.text(12)));
    buttons_[Step::Opz]->setToolTip(toQ(state_.text(13)));
    buttons_[Step::Close]->setToolTip(toQ(state_.text(14)));
    const std::pair<Step, int> captions[] = {
        {Step::New, 15},  {Step::Open, 16},   {Step::CreateBin, 17},
        {Step::Prm_Gen, 20}, {Step::BACnet_SetAccess, 107}, {Step::BACnet_EDE_File, 1277},
        {Step::SNMP_Trap, 1917}, {Step::SNMP_MIB, 1918},
    };
    for (const auto& [step, entry] : captions) buttons_[step]->setText(toQ(state_.text(entry)));
    Btn_ExportWorkbook->setText(toQ(state_.text(pointlist::text::ExportWorkbookButton)));
}

// The registered windows are held as raw pointers, so each must still exist when this runs.
void TFLintaraFirmWare::Change_Language() {
    Set_Lang();
    for (LanguageAware* window : languageWindows_) window->Set_Lang();
}

bool TFLintaraFirmWare::Save_Setting() {
    const WriteResult result = writeSettings(state_.settingsFile(), state_.settings);
    if (!result.ok) prompter_.error(this, toQ(result.message));
    return result.ok;
}

void TFLintaraFirmWare::Create_New_Project() {
    // TFNew_Project has already activated the new configuration when it accepts, so only the box
    // needs refreshing. Open_Project differs: its dialog just returns a name, and the activation
    // happens there.
    if (newProject_ && newProject_->exec() == QDialog::Accepted) showConfigurationBox();
}

void TFLintaraFirmWare::Open_Project() {
    if (openConf_ && openConf_->exec() == QDialog::Accepted) {
        activateConfiguration(state_, openConf_->Name_Conf);
        showConfigurationBox();
    }
}

void TFLintaraFirmWare::Update_Device() {
    const ImageSources sources{state_.ParGenFile, state_.BACnetAccessFile, state_.SnmpAccessFile};
    // A failed build or write is said plainly, and no update starts with a stale image.
    const ImageResult result = compileConfiguration(sources, state_.ActiveConfDir);
    if (!result.ok) {
        prompter_.error(this, toQ(result.message));
        return;
    }
    // The type is read from the same parameter file that went into the image. Without a callback
    // the step ends after the build.
    if (showUpdateDialog) showUpdateDialog(Get_Type_BACnet(state_.ParGenFile));
}

void TFLintaraFirmWare::showConfigurationBox() {
    if (state_.configurationActive()) {
        setLabelText(L_Name_Conf, toQ(state_.text(11)));
        setLabelText(L_Name_Conf_L2, toQ(state_.settings.ActiveConfName));
    } else {
        setLabelText(L_Name_Conf, toQ(state_.text(9)));
        setLabelText(L_Name_Conf_L2, toQ(state_.text(10)));
    }
}

void TFLintaraFirmWare::applyTimerRule() {
    // Calling start on a running timer begins its 60 second interval afresh.
    if (state_.settings.updateTimerEnabled())
        Timer_Update->start();
    else
        Timer_Update->stop();
}

void TFLintaraFirmWare::closeEvent(QCloseEvent* event) {
    // A settings file that cannot be written is reported, but never keeps the program open.
    Save_Setting();
    Timer_Update->stop();
    event->accept();
}

bool TFLintaraFirmWare::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, because only a mouse event may be treated as a
    // QMouseEvent. Returning true ends the handling of the click; everything else goes on to
    // QWidget.
    if (watched == L_Marvolt && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        urls_.open(homePageUrl(*state_.product));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lintara
