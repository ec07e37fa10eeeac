#include "ui/shell/MainWindow.h"

#include "core/area/ConfigurationCheck.h"
#include "core/image/Image.h"
#include "core/projects/ConfigurationLock.h"
#include "platform/UrlOpener.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/Prompter.h"
#include "ui/parameters/CommunicationDialog.h"
#include "ui/shell/AboutDialog.h"
#include "ui/shell/ExportSteps.h"
#include "ui/shell/WorkbookExport.h"
#include "core/language/TextId.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/EngineeringUnitPicker.h"
#include "ui/tables/SnmpTableDialog.h"
#include "ui/shell/NewConfigurationDialog.h"
#include "ui/shell/OpenConfigurationDialog.h"
#include "ui/shell/OptionsDialog.h"
#include "ui/shell/UpdateCheck.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <string_view>
#include <utility>
#include <vector>

namespace lintara {

namespace {

constexpr int kClientWidth = 694;
constexpr int kStepLeft = 80;

// Every button of the window, in tab order. A product step (productCaption set: its name in the
// product table) is shown in the row the product lists for it; the others always show. A size
// marks the small header buttons, whose text is a tooltip.
struct StepButton {
    Step step;
    const char* objectName;
    Glyph glyph;
    bool yellowHot;
    TextId text;
    const char* productCaption = "";
    int left = kStepLeft;
    int top = 0;
    int size = 0;
};
constexpr StepButton kStepButtons[] = {
    {.step = Step::New,
     .objectName = "newButton",
     .glyph = Glyph::NewFolder,
     .yellowHot = false,
     .text = TextId::NewConfiguration,
     .top = 112},
    {.step = Step::Open,
     .objectName = "openButton",
     .glyph = Glyph::OpenFolder,
     .yellowHot = false,
     .text = TextId::OpenConfiguration,
     .left = 258,
     .top = 112},
    {.step = Step::Communication,
     .objectName = "communicationButton",
     .glyph = Glyph::Network,
     .yellowHot = true,
     .text = TextId::SetCommunication,
     .top = 156},
    {.step = Step::BacnetTable,
     .objectName = "bacnetTableButton",
     .glyph = Glyph::Table,
     .yellowHot = true,
     .text = TextId::SetBacnetAccess,
     .productCaption = "Set BACnet Access"},
    {.step = Step::SnmpTable,
     .objectName = "snmpTableButton",
     .glyph = Glyph::List,
     .yellowHot = true,
     .text = TextId::SetSnmpAccess,
     .productCaption = "Set SNMP Access"},
    {.step = Step::EdeFile,
     .objectName = "edeFileButton",
     .glyph = Glyph::Document,
     .yellowHot = true,
     .text = TextId::BacnetEdeFile,
     .productCaption = "BACnet EDE File"},
    {.step = Step::MibFile,
     .objectName = "mibFileButton",
     .glyph = Glyph::Tree,
     .yellowHot = true,
     .text = TextId::SnmpMib,
     .productCaption = "SNMP MIB"},
    {.step = Step::UpdateDevice,
     .objectName = "updateDeviceButton",
     .glyph = Glyph::Update,
     .yellowHot = false,
     .text = TextId::UpdateDevice,
     .top = 332},
    {.step = Step::Info,
     .objectName = "infoButton",
     .glyph = Glyph::Info,
     .yellowHot = true,
     .text = TextId::Information,
     .left = 516,
     .top = 8,
     .size = 50},
    {.step = Step::Options,
     .objectName = "optionsButton",
     .glyph = Glyph::Options,
     .yellowHot = true,
     .text = TextId::Options,
     .left = 574,
     .top = 8,
     .size = 50},
    {.step = Step::Close,
     .objectName = "closeButton",
     .glyph = Glyph::Close,
     .yellowHot = true,
     .text = TextId::CloseConfigurator,
     .left = 632,
     .top = 8,
     .size = 50},
};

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

MainWindow::MainWindow(const std::filesystem::path& appDir, Prompter& prompter, IUrlOpener& urls)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      prompter_(prompter), urls_(urls) {
    setObjectName(QStringLiteral("MainWindow"));
    applyWindowStyle(this);
    resize(kClientWidth, 528);

    // Fixed controls.
    header_.productCode = greyLabel(this, 16, 8, false);
    QFont codeFont = baseFont();
    codeFont.setPixelSize(32);
    header_.productCode->setFont(codeFont);
    header_.title = greyLabel(this, 16, 42, true);
    beginLabel = greyLabel(this, 16, 84, true);

    // The two rules are drawn from palettes: a style sheet would load Qt's style-sheet engine at
    // every start.
    auto* shape2 = new QFrame(this);
    shape2->setGeometry(80, 70, 348, 36);
    shape2->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape2->setLineWidth(1);
    QPalette silver = shape2->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    shape2->setPalette(silver);
    configurationCaption = greyLabel(this, 87, 75, false);
    configurationName = greyLabel(this, 87, 88, false);

    updateNotice = makeLabel(this, 208, 19);
    updateNotice->setGeometry(208, 19, 294, 17);
    updateNotice->hide();

    for (const StepButton& s : kStepButtons) {
        auto* b = new PictureButton(this, s.glyph, s.yellowHot ? kHotYellow : kSkyBlue);
        b->setObjectName(QLatin1String(s.objectName));
        if (s.size > 0)
            b->setGeometry(s.left, s.top, s.size, s.size);
        else
            b->setGeometry(s.left, s.top, 170, 36);
        b->setVisible(*s.productCaption == '\0');
        const Step step = s.step;
        connect(b, &QAbstractButton::clicked, this, [this, step] { onStep(step); });
        buttons_[s.step] = b;
    }
    // Tab order follows the table: the steps from top to bottom, then the header buttons.
    for (std::size_t i = 1; i < std::size(kStepButtons); ++i)
        setTabOrder(buttons_[kStepButtons[i - 1].step], buttons_[kStepButtons[i].step]);
    exportWorkbookButton = new PictureButton(this, Glyph::Table, kHotYellow);
    exportWorkbookButton->resize(170, 36);
    connect(exportWorkbookButton, &QAbstractButton::clicked, this, [this] {
        if (!state_.configurationActive()) {
            prompter_.error(this, toQ(state_.text(TextId::ProjectNotValid)));
            return;
        }
        exportPointListWorkbook(this, state_, prompter_);
    });

    for (int i = 0; i < 9; ++i) {
        stepLabels[i] = greyLabel(this, 16, 128 + 44 * i, true);
        stepLabels[i]->setObjectName(QStringLiteral("stepLabel%1").arg(i + 1));
        stepLabels[i]->hide();
    }
    webAddress = greyLabel(this, 565, 392, true);
    webAddress->setCursor(Qt::PointingHandCursor);
    webAddress->installEventFilter(this);
    webAddress->hide();
    bottomRule = new QFrame(this);
    QPalette ruleGrey = bottomRule->palette();
    ruleGrey.setColor(QPalette::Window, QColor(160, 160, 160));
    bottomRule->setPalette(ruleGrey);
    bottomRule->setAutoFillBackground(true);
    nameControls({{exportWorkbookButton, "exportWorkbookButton"},
                  {configurationCaption, "configurationCaption"},
                  {configurationName, "configurationName"},
                  {updateNotice, "updateNotice"},
                  {webAddress, "webAddress"},
                  {bottomRule, "bottomRule"}});

    layoutProductType();
    stepActions_[Step::UpdateDevice] = [this] { onUpdateDevice(); };
    stepActions_[Step::Communication] = [this] { communicationDialog().run(); };
    stepActions_[Step::BacnetTable] = [this] { bacnetTableDialog().run(); };
    stepActions_[Step::SnmpTable] = [this] { snmpTableDialog().run(); };
    stepActions_[Step::EdeFile] = [this] { exportEdeFile(this, state_, prompter_); };
    stepActions_[Step::MibFile] = [this] { exportMibFile(this, state_, prompter_); };

    // Armed by the settings.
    updateCheck_ = new UpdateCheck(state_, *updateNotice, urls_, this);

    const Outcome language = startUp(state_, appDir);
    applyTimerRule();

    setWindowTitle(toQ(std::string(state_.product->caption)));
    setLabelText(header_.productCode, toQ(std::string(state_.product->code)));
    setLabelText(header_.title, toQ(std::string(state_.product->description)));
    setLabelText(webAddress, toQ(std::string(maker::kWebAddressText)));
    showConfigurationBox();
    retranslate();

    if (!language.ok)
        prompter_.error(nullptr, toQ(language.message) +
                                     QStringLiteral("\nThe built-in English texts are used."));
}

void MainWindow::layoutProductType() {
    // The product's own steps in the rows its table entry lists, 44 pixels apart from top 200, a
    // second one in a row at left 258; "Update Device" in the next row.
    const std::vector<std::vector<std::string_view>> rows = stepButtonRows(*state_.product);
    int top = 200;
    for (const std::vector<std::string_view>& row : rows) {
        int left = kStepLeft;
        for (const std::string_view caption : row) {
            for (const StepButton& s : kStepButtons) {
                if (std::string_view(s.productCaption) != caption) continue;
                buttons_[s.step]->move(left, top);
                buttons_[s.step]->show();
            }
            left = 258;
        }
        top += 44;
    }
    // Beside the two table steps it reads from.
    exportWorkbookButton->move(kStepLeft + 178, buttons_[Step::BacnetTable]->y());
    const int t = top; // 376 for this product
    // New and Open, Set Communication, the product's rows, Update Device.
    const int stepsShown = static_cast<int>(rows.size()) + 3;
    for (int i = 0; i < stepsShown; ++i) stepLabels[i]->show();
    webAddress->move(565, stepLabels[stepsShown - 1]->y());
    webAddress->show();
    buttons_[Step::UpdateDevice]->move(kStepLeft, t);
    bottomRule->setGeometry(10, t + 51, 674, 1);
    setFixedSize(kClientWidth, t + 152);
}

NewConfigurationDialog& MainWindow::newConfigurationDialog() {
    if (!newConfiguration_) newConfiguration_ = new NewConfigurationDialog(state_, prompter_, this);
    return *newConfiguration_;
}

OpenConfigurationDialog& MainWindow::openConfigurationDialog() {
    if (!openConfiguration_) openConfiguration_ = new OpenConfigurationDialog(state_, this);
    return *openConfiguration_;
}

OptionsDialog& MainWindow::optionsDialog() {
    if (!options_) {
        options_ = new OptionsDialog(
            state_, prompter_, [this] { applyLanguage(); }, this);
        options_->attachManualCheck(*updateCheck_);
    }
    return *options_;
}

AboutDialog& MainWindow::aboutDialog() {
    if (!about_) about_ = new AboutDialog(state_, urls_, this);
    return *about_;
}

CommunicationDialog& MainWindow::communicationDialog() {
    if (!communication_) communication_ = new CommunicationDialog(state_, prompter_, this);
    return *communication_;
}

EngineeringUnitPicker& MainWindow::unitPicker() {
    if (!unitPicker_) unitPicker_ = new EngineeringUnitPicker(state_, this);
    return *unitPicker_;
}

BacnetTableDialog& MainWindow::bacnetTableDialog() {
    if (!bacnetTable_)
        bacnetTable_ = new BacnetTableDialog(
            state_, prompter_, [this]() -> EngineeringUnitPicker& { return unitPicker(); }, this);
    return *bacnetTable_;
}

SnmpTableDialog& MainWindow::snmpTableDialog() {
    if (!snmpTable_) snmpTable_ = new SnmpTableDialog(state_, prompter_, this);
    return *snmpTable_;
}

void MainWindow::setStepAction(Step step, std::function<void()> action) {
    stepActions_[step] = std::move(action);
}

void MainWindow::onStep(Step step) {
    switch (step) {
    case Step::New:
        onNewConfiguration();
        return;
    case Step::Open:
        onOpenConfiguration();
        return;
    case Step::Close:
        close();
        return;
    case Step::Info:
        aboutDialog().open();
        return;
    case Step::Options:
        optionsDialog().open();
        if (options_->result() == QDialog::Accepted) {
            saveSettings();
            applyTimerRule();
        }
        return;
    default:
        break;
    }
    if (!state_.configurationActive()) {
        prompter_.error(this, toQ(state_.text(TextId::ProjectNotValid)));
        return;
    }
    if (const auto it = stepActions_.find(step); it != stepActions_.end() && it->second)
        it->second();
}

void MainWindow::retranslate() {
    setLabelText(beginLabel, toQ(state_.text(TextId::Begin)));
    const TextId steps[] = {TextId::Step1, TextId::Step2, TextId::Step3,
                            TextId::Step4, TextId::Step5, TextId::Step6,
                            TextId::Step7, TextId::Step8, TextId::Step9};
    for (std::size_t i = 0; i < std::size(steps); ++i)
        setLabelText(stepLabels[i], toQ(state_.text(steps[i])));
    for (const StepButton& s : kStepButtons) {
        // The small header buttons show their text as a tooltip.
        if (s.size > 0)
            buttons_[s.step]->setToolTip(toQ(state_.text(s.text)));
        else
            buttons_[s.step]->setText(toQ(state_.text(s.text)));
    }
    exportWorkbookButton->setText(toQ(state_.text(TextId::ExportWorkbookButton)));
}

void MainWindow::applyLanguage() {
    // Qt hands the event on to every child widget, the dialogs built so far among them.
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(this, &event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

bool MainWindow::saveSettings() {
    const Outcome result = writeSettings(state_.settingsFile(), state_.settings);
    if (!result.ok) prompter_.error(this, toQ(result.message));
    return result.ok;
}

void MainWindow::onNewConfiguration() {
    if (newConfigurationDialog().run() == QDialog::Accepted) showConfigurationBox();
}

void MainWindow::onOpenConfiguration() {
    OpenConfigurationDialog& dialog = openConfigurationDialog();
    dialog.open();
    if (dialog.result() == QDialog::Accepted) {
        activateConfiguration(state_, dialog.chosenName);
        showConfigurationBox();
    }
}

void MainWindow::onUpdateDevice() {
    // The check comes first: a configuration with errors is not compiled, and the findings are
    // shown. A failed build or write is said plainly, and no update starts with a stale image.
    // No other program writes the folder from the check to the image, and the image is built
    // from the configuration that passed, loaded once.
    LockAttempt lock =
        lockConfiguration(state_.activeConfiguration.path(), LockMode::Exclusive, state_.catalogue);
    // The update dialog is shown for the mode of the configuration that was built.
    Outcome result = std::move(lock.outcome);
    BacnetMode mode{};
    if (result.ok) {
        const Configuration configuration = loadConfiguration(state_.activeConfiguration);
        result = area::checkBeforeWriting(configuration, area::Output::Image, state_.catalogue,
                                          area::kErrorsShownInAWindow);
        if (result.ok) result = compileConfiguration(configuration);
        mode = bacnetMode(configuration.settings());
    }
    lock.lock.release();
    if (!result.ok) {
        prompter_.error(this, toQ(result.message));
        return;
    }
    if (showUpdateDialog) showUpdateDialog(mode);
}

void MainWindow::showConfigurationBox() {
    if (state_.configurationActive()) {
        setLabelText(configurationCaption, toQ(state_.text(TextId::OpenedConfiguration)));
        setLabelText(configurationName, toQ(state_.settings.activeConfigurationName));
    } else {
        setLabelText(configurationCaption, toQ(state_.text(TextId::NoConfigurationOpened)));
        setLabelText(configurationName, toQ(state_.text(TextId::UseStep1ToOpen)));
    }
}

void MainWindow::applyTimerRule() { updateCheck_->applySettings(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    // A settings file that cannot be written is reported, but never keeps the program open.
    saveSettings();
    updateCheck_->timer()->stop();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == webAddress && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        urls_.open(homePageUrl(*state_.product));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lintara
