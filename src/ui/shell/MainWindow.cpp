/*
 * Drives the program from one window whose buttons come from a single table of steps. A click goes
 * to onStep(), which refuses steps that lack a configuration, prefers an action installed by
 * setStepAction() and otherwise runs the table's own. Dialogs are built when first needed and work
 * on the same state_ as the window. The constructor depends on its order: controls, layout, update
 * check, startUp(), then texts. A new language travels as a LanguageChange event through the
 * window to its children and ends here in retranslate().
 */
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
#include "ui/shell/SimulateWindow.h"
#include "ui/shell/UpdateCheck.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace lintara {

// Every button of the window with what it does. A product step (productCaption set: its name in
// the product table) is shown in the row the product lists for it; "Export workbook…" beside
// the BACnet table it reads from; a header button (small) shows its text as a tooltip. Steps
// that need a configuration are refused without one.
struct StepButton {
    // The key that ties the row to its button in buttons_, to its place in layoutWindow() and to a
    // replacement in stepActions_.
    Step step;
    const char* objectName;
    Glyph glyph;
    // Picks the button's hot colour: kHotYellow if true, kSkyBlue if false.
    bool yellowHot;
    TextId text;
    // Called on this window by onStep() unless a replacement action is installed for the step.
    void (MainWindow::*action)();
    bool needsConfiguration = true;
    // Must equal the caption in the product's table character for character, since layoutWindow()
    // finds the button by it. It stays empty for steps that layoutWindow() places itself.
    const char* productCaption = "";
    // Also gives the button its fixed square size and makes it visible from the start.
    bool small = false;
};

// A field left out of a row takes its default, so a step needs a configuration unless its row says
// otherwise. Designated initializers have to follow the order of the members. The order of the
// rows does not place the buttons; layoutWindow() does that.
struct StepTable {
    static constexpr StepButton rows[] = {
        {.step = Step::New,
         .objectName = "newButton",
         .glyph = Glyph::NewFolder,
         .yellowHot = false,
         .text = TextId::NewConfiguration,
         .action = &MainWindow::onNewConfiguration,
         .needsConfiguration = false},
        {.step = Step::Open,
         .objectName = "openButton",
         .glyph = Glyph::OpenFolder,
         .yellowHot = false,
         .text = TextId::OpenConfiguration,
         .action = &MainWindow::onOpenConfiguration,
         .needsConfiguration = false},
        {.step = Step::Communication,
         .objectName = "communicationButton",
         .glyph = Glyph::Network,
         .yellowHot = true,
         .text = TextId::SetCommunication,
         .action = &MainWindow::showCommunication},
        {.step = Step::BacnetTable,
         .objectName = "bacnetTableButton",
         .glyph = Glyph::Table,
         .yellowHot = true,
         .text = TextId::SetBacnetAccess,
         .action = &MainWindow::showBacnetTable,
         .productCaption = "Set BACnet Access"},
        {.step = Step::SnmpTable,
         .objectName = "snmpTableButton",
         .glyph = Glyph::List,
         .yellowHot = true,
         .text = TextId::SetSnmpAccess,
         .action = &MainWindow::showSnmpTable,
         .productCaption = "Set SNMP Access"},
        {.step = Step::EdeFile,
         .objectName = "edeFileButton",
         .glyph = Glyph::Document,
         .yellowHot = true,
         .text = TextId::BacnetEdeFile,
         .action = &MainWindow::exportEde,
         .productCaption = "BACnet EDE File"},
        {.step = Step::MibFile,
         .objectName = "mibFileButton",
         .glyph = Glyph::Tree,
         .yellowHot = true,
         .text = TextId::SnmpMib,
         .action = &MainWindow::exportMib,
         .productCaption = "SNMP MIB"},
        {.step = Step::ExportWorkbook,
         .objectName = "exportWorkbookButton",
         .glyph = Glyph::Table,
         .yellowHot = true,
         .text = TextId::ExportWorkbookButton,
         .action = &MainWindow::exportWorkbook},
        {.step = Step::UpdateDevice,
         .objectName = "updateDeviceButton",
         .glyph = Glyph::Update,
         .yellowHot = false,
         .text = TextId::UpdateDevice,
         .action = &MainWindow::onUpdateDevice},
        {.step = Step::Simulate,
         .objectName = "simulateButton",
         .glyph = Glyph::Network,
         .yellowHot = false,
         .text = TextId::SimulateStep,
         .action = &MainWindow::showSimulate},
        {.step = Step::Info,
         .objectName = "infoButton",
         .glyph = Glyph::Info,
         .yellowHot = true,
         .text = TextId::Information,
         .action = &MainWindow::showAbout,
         .needsConfiguration = false,
         .small = true},
        {.step = Step::Options,
         .objectName = "optionsButton",
         .glyph = Glyph::Options,
         .yellowHot = true,
         .text = TextId::Options,
         .action = &MainWindow::showOptions,
         .needsConfiguration = false,
         .small = true},
        {.step = Step::Close,
         .objectName = "closeButton",
         .glyph = Glyph::Close,
         .yellowHot = true,
         .text = TextId::CloseConfigurator,
         .action = &MainWindow::closeWindow,
         .needsConfiguration = false,
         .small = true},
    };

    // A new Step needs a row in the table: without one this returns the first row, and onStep()
    // would treat the step as New.
    static const StepButton& row(Step step) {
        for (const StepButton& s : rows)
            if (s.step == step) return s;
        return rows[0]; // every Step has a row
    }
};

namespace {

// The English window: 694 wide, the step rows 44 apart from 112, the rule 15 below the last.
constexpr QSize kEnglishSize(694, 528);
constexpr int kStepWidth = 170;
// With the grid's vertical spacing of 8 this gives the 44 from one step row to the next.
constexpr int kStepHeight = 36;
constexpr int kHeaderButton = 50;

QLabel* greyLabel(QWidget* parent, bool bold) {
    QLabel* label = makeLabel(parent);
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

// With CustomizeWindowHint Qt shows just the parts named: title, system menu and close box, with
// no minimise or maximise button.
MainWindow::MainWindow(const std::filesystem::path& appDir, Prompter& prompter, IUrlOpener& urls,
                       UpdateDialogOpener openUpdateDialog)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      prompter_(prompter), urls_(urls), openUpdateDialog_(std::move(openUpdateDialog)) {
    setObjectName(QStringLiteral("MainWindow"));
    applyWindowStyle(this);

    header_.productCode = greyLabel(this, false);
    QFont codeFont = baseFont();
    codeFont.setPixelSize(32);
    header_.productCode->setFont(codeFont);
    header_.title = greyLabel(this, true);
    beginLabel = greyLabel(this, true);

    // The box's rule is drawn from its palette: a style sheet would load Qt's style-sheet engine
    // at every start.
    configurationBox = new QFrame(this);
    configurationBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    configurationBox->setLineWidth(1);
    QPalette silver = configurationBox->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    configurationBox->setPalette(silver);
    configurationCaption = greyLabel(configurationBox, false);
    configurationName = new ElidedLabel(configurationBox);
    QPalette grey = configurationName->palette();
    grey.setColor(QPalette::WindowText, kGreyText);
    configurationName->setPalette(grey);

    updateNotice = makeLabel(this);
    updateNotice->setMinimumWidth(294);
    updateNotice->hide();

    for (const StepButton& s : StepTable::rows) {
        auto* b = new PictureButton(this, s.glyph, s.yellowHot ? kHotYellow : kSkyBlue);
        b->setObjectName(QLatin1String(s.objectName));
        if (s.small)
            b->setFixedSize(kHeaderButton, kHeaderButton);
        else
            b->setMinimumSize(kStepWidth, kStepHeight);
        // The width may follow a longer translated text, while the height keeps to the button's
        // own hint so that the rows stay evenly spaced.
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The header buttons show; a step shows once the layout gives it a row.
        b->setVisible(s.small);
        const Step step = s.step;
        // The click carries only the step. Its row and any replacement action are looked up at
        // that moment, so setStepAction() works on buttons that already exist.
        connect(b, &QAbstractButton::clicked, this, [this, step] { onStep(step); });
        buttons_[s.step] = b;
    }

    // Nine labels, one for each text that retranslate() sets. They start hidden, and
    // layoutWindow() shows as many as there are step rows.
    for (int i = 0; i < 9; ++i) {
        stepLabels[i] = greyLabel(this, true);
        stepLabels[i]->setObjectName(QStringLiteral("stepLabel%1").arg(i + 1));
        stepLabels[i]->hide();
    }
    webAddress = greyLabel(this, true);
    webAddress->setCursor(Qt::PointingHandCursor);
    webAddress->installEventFilter(this);
    webAddress->hide();
    bottomRule = new QFrame(this);
    bottomRule->setFixedHeight(1);
    QPalette ruleGrey = bottomRule->palette();
    ruleGrey.setColor(QPalette::Window, QColor(160, 160, 160));
    bottomRule->setPalette(ruleGrey);
    // The line is the widget's own background, one pixel high. Without the fill the window behind
    // it would show through and no rule would be seen.
    bottomRule->setAutoFillBackground(true);
    nameControls({{configurationBox, "configurationBox"},
                  {configurationCaption, "configurationCaption"},
                  {configurationName, "configurationName"},
                  {updateNotice, "updateNotice"},
                  {webAddress, "webAddress"},
                  {bottomRule, "bottomRule"}});

    // Needs every button, label and frame made above. It also reads state_.product before
    // startUp() has run, so state_ must hold a product from its construction.
    layoutWindow();

    // Armed by the settings.
    updateCheck_ = new UpdateCheck(state_, *updateNotice, urls_, this);

    // The outcome is kept and reported only at the end, so that a language failure does not stop
    // the window from being finished.
    const Outcome language = startUp(state_, appDir);
    // Needs updateCheck_ to exist and the settings as startUp() leaves them, hence its place after
    // both.
    applyTimerRule();

    // These texts come from the product, not the catalogue, so they are set once here and
    // retranslate() leaves them alone.
    setWindowTitle(toQ(std::string(state_.product->caption)));
    setLabelText(header_.productCode, toQ(std::string(state_.product->code)));
    setWholeText(header_.title, toQ(std::string(state_.product->description)));
    setWholeText(webAddress, toQ(std::string(maker::kWebAddressText)));
    showConfigurationBox();
    // Last of the texts, because it ends by fitting the window to its contents.
    retranslate();

    // The box gets no parent: the window is still under construction and has not been shown.
    if (!language.ok)
        prompter_.error(nullptr, toQ(language.message) +
                                     QStringLiteral("\nThe built-in English texts are used."));
}

// Places controls that the constructor has already made and is called from there once. Which step
// rows appear depends on the product; steps it does not list keep their buttons hidden.
void MainWindow::layoutWindow() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 0);
    outer->setSpacing(0);

    // The product code and its title, the update notice, the header buttons.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 12, 0);
    header->setSpacing(8);
    auto* codeRows = new QVBoxLayout;
    codeRows->setSpacing(0);
    codeRows->addWidget(header_.productCode);
    codeRows->addWidget(header_.title);
    codeRows->addStretch();
    header->addLayout(codeRows);
    header->addStretch();
    header->addWidget(updateNotice, 0, Qt::AlignVCenter);
    header->addSpacing(6);
    header->addWidget(buttons_[Step::Info], 0, Qt::AlignTop);
    header->addWidget(buttons_[Step::Options], 0, Qt::AlignTop);
    header->addWidget(buttons_[Step::Close], 0, Qt::AlignTop);
    // The configuration box starts near 70, as in the classic window.
    header->addStrut(61);
    outer->addLayout(header);

    // Begin and the configuration box, then one row per step: its label, its buttons.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(16, 0, 12, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, 56);
    // Column 3 takes the spare width, which pushes the web address in column 4 to the right edge.
    grid->setColumnStretch(3, 1);
    auto* boxRows = new QVBoxLayout(configurationBox);
    boxRows->setContentsMargins(7, 3, 7, 2);
    boxRows->setSpacing(0);
    boxRows->addWidget(configurationCaption);
    boxRows->addWidget(configurationName);
    // Brings the first step row to 112: top margin 8, header strut 61, this box 35 and grid
    // spacing 8. Text that needs more height moves the rows down.
    configurationBox->setMinimumHeight(35);
    grid->addWidget(beginLabel, 0, 0, Qt::AlignVCenter);
    // Spans columns 1 and 2, so the box sits above both New and Open.
    grid->addWidget(configurationBox, 0, 1, 1, 2);

    // New and Open, Set Communication, the product's rows (second buttons beside the first),
    // Update Device. Tab follows the rows, left to right, then the header buttons.
    std::vector<std::vector<Step>> rows = {{Step::New, Step::Open}, {Step::Communication}};
    // Turns each list of captions into a list of steps. A row holding only "SNMP MIB" becomes
    // {MibFile}; a caption found in no table row adds no button.
    for (const std::vector<std::string_view>& productRow : stepButtonRows(*state_.product)) {
        rows.emplace_back();
        for (const std::string_view caption : productRow)
            for (const StepButton& s : StepTable::rows)
                if (std::string_view(s.productCaption) == caption) rows.back().push_back(s.step);
        // Done after all captions of the row, so the workbook button ends up last: "Set BACnet
        // Access" with "Set SNMP Access" gives {BacnetTable, SnmpTable, ExportWorkbook}.
        if (std::find(rows.back().begin(), rows.back().end(), Step::BacnetTable) !=
            rows.back().end())
            rows.back().push_back(Step::ExportWorkbook);
    }
    // The virtual converter beside Update Device: both serve the configuration as the device
    // would.
    rows.push_back({Step::UpdateDevice, Step::Simulate});

    QWidget* previous = nullptr;
    // Links each widget behind the one passed before it, so the order of the calls is the Tab
    // order. The first call has nothing to link to and only records its widget.
    auto chain = [this, &previous](QWidget* next) {
        if (previous) setTabOrder(previous, next);
        previous = next;
    };
    // Two rows come before the product's and one after, so five product rows make 2 + 5 + 1 = 8.
    // Rows beyond the number of labels are not placed and their buttons stay hidden; with nine
    // labels there is room for six product rows.
    const int shown = static_cast<int>(std::min(rows.size(), stepLabels.size()));
    for (int r = 0; r < shown; ++r) {
        // Grid row 0 holds Begin and the configuration box, so step r goes one lower and the last
        // step lies in grid row `shown`.
        const int gridRow = r + 1;
        grid->addWidget(stepLabels[static_cast<std::size_t>(r)], gridRow, 0, Qt::AlignVCenter);
        stepLabels[static_cast<std::size_t>(r)]->show();
        int column = 1;
        for (const Step step : rows[static_cast<std::size_t>(r)]) {
            grid->addWidget(buttons_[step], gridRow, column++);
            // The constructor hid the step buttons; only those that get a place in the grid are
            // shown.
            buttons_[step]->show();
            chain(buttons_[step]);
        }
    }
    // The web address at the right of the last step's row.
    grid->addWidget(webAddress, shown, 4, Qt::AlignRight | Qt::AlignVCenter);
    webAddress->show();
    for (const Step step : {Step::Info, Step::Options, Step::Close}) chain(buttons_[step]);

    outer->addLayout(grid);
    outer->addSpacing(15);
    auto* rule = new QHBoxLayout;
    rule->setContentsMargins(10, 0, 10, 0);
    rule->addWidget(bottomRule);
    outer->addLayout(rule);
    // With seven step rows of 36 the heights add up to kEnglishSize: 112 down to the first row, 7
    // × 36 + 6 × 8 = 300 for the rows, then 15, 1 and 100 make 528. The stretch after it takes any
    // height beyond that.
    outer->addSpacing(100);
    outer->addStretch();
}

// This accessor and those below build their dialog on the first call and return the same one
// afterwards. The window is the Qt parent, so it deletes them and passes language changes on to
// them; callers must not delete what they get.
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
        // A confirmed language is written at once, so it is the language of the next start.
        options_ = new OptionsDialog(
            state_, prompter_,
            [this] {
                applyLanguage();
                saveSettings();
            },
            this);
        // Hands over the window's own UpdateCheck, which the constructor has made before any
        // dialog can be asked for.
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
    // The table dialog gets a function instead of the picker itself, so the picker is not built
    // until the function is first called.
    if (!bacnetTable_)
        bacnetTable_ = new BacnetTableDialog(
            state_, prompter_, [this]() -> EngineeringUnitPicker& { return unitPicker(); }, this);
    return *bacnetTable_;
}

SnmpTableDialog& MainWindow::snmpTableDialog() {
    if (!snmpTable_) snmpTable_ = new SnmpTableDialog(state_, prompter_, this);
    return *snmpTable_;
}

SimulateWindow& MainWindow::simulateWindow() {
    if (!simulate_) simulate_ = new SimulateWindow(state_, prompter_, this);
    return *simulate_;
}

// Replaces what the step's button does. The configuration test in onStep() still comes first, and
// an empty function brings the table's own action back.
void MainWindow::setStepAction(Step step, std::function<void()> action) {
    stepActions_[step] = std::move(action);
}

// The refusal comes before either kind of action, so an action whose row needs a configuration can
// count on an active one.
void MainWindow::onStep(Step step) {
    const StepButton& row = StepTable::row(step);
    if (row.needsConfiguration && !state_.configurationActive()) {
        prompter_.error(this, toQ(state_.text(TextId::ProjectNotValid)));
        return;
    }
    // find() is used because operator[] would add an empty entry for each step clicked.
    if (const auto it = stepActions_.find(step); it != stepActions_.end() && it->second) {
        it->second();
        return;
    }
    (this->*row.action)();
}

void MainWindow::showAbout() { aboutDialog().run(); }

void MainWindow::showOptions() {
    // Only OK writes the settings and applies them to the update check. The settings are applied
    // even if the file could not be written, as saveSettings() has then reported it. A confirmed
    // language does not wait for this; it is saved by the callback given to the dialog.
    if (optionsDialog().run() == QDialog::Accepted) {
        saveSettings();
        applyTimerRule();
    }
}

void MainWindow::showCommunication() { communicationDialog().run(); }

void MainWindow::showBacnetTable() { bacnetTableDialog().run(); }

void MainWindow::showSnmpTable() { snmpTableDialog().run(); }

void MainWindow::exportEde() { exportEdeFile(this, state_, prompter_); }

void MainWindow::exportMib() { exportMibFile(this, state_, prompter_); }

void MainWindow::exportWorkbook() { exportPointListWorkbook(this, state_, prompter_); }

void MainWindow::showSimulate() { simulateWindow().run(); }

void MainWindow::showUpdateDialog(BacnetMode mode) {
    // An empty opener means that nothing opens. createAppWindows() fills in a default, so this
    // matters for a window constructed directly.
    if (openUpdateDialog_) openUpdateDialog_(*this, state_, mode);
}

// Sets the text of every step label and button, hidden ones included, so it need not know which
// rows the product uses. fitWindow() comes last, when the new texts are in place.
void MainWindow::retranslate() {
    setWholeText(beginLabel, toQ(state_.text(TextId::Begin)));
    // The position in this list is the index into stepLabels: Step1 goes to stepLabels[0], the
    // label of the first row below Begin.
    const TextId steps[] = {TextId::Step1, TextId::Step2, TextId::Step3,
                            TextId::Step4, TextId::Step5, TextId::Step6,
                            TextId::Step7, TextId::Step8, TextId::Step9};
    for (std::size_t i = 0; i < std::size(steps); ++i)
        setWholeText(stepLabels[i], toQ(state_.text(steps[i])));
    for (const StepButton& s : StepTable::rows) {
        if (s.small)
            buttons_[s.step]->setToolTip(toQ(state_.text(s.text)));
        else
            buttons_[s.step]->setText(toQ(state_.text(s.text)));
    }
    showConfigurationBox();
    fitWindow(this, kEnglishSize);
}

void MainWindow::applyLanguage() {
    // Qt hands the event on to every child widget, the dialogs built so far among them.
    QEvent event(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the event may live on the stack and the new captions are
    // set when this call returns.
    QCoreApplication::sendEvent(this, &event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Reports a failed write itself, so a caller may ignore the result, as closeEvent() does.
bool MainWindow::saveSettings() {
    const Outcome result = writeSettings(state_.settingsFile(), state_.settings);
    if (!result.ok) prompter_.error(this, toQ(result.message));
    return result.ok;
}

void MainWindow::onNewConfiguration() {
    // Nothing is activated here, unlike in onOpenConfiguration(); the box is only redrawn from
    // state_ after OK.
    if (newConfigurationDialog().run() == QDialog::Accepted) showConfigurationBox();
}

void MainWindow::onOpenConfiguration() {
    OpenConfigurationDialog& dialog = openConfigurationDialog();
    if (dialog.run() == QDialog::Accepted) {
        // Must come before the box is redrawn, since showConfigurationBox() takes the active name
        // from state_.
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
    // Only a placeholder until a configuration is loaded. It is read after result.ok has been
    // tested, and by then the block below has set it.
    BacnetMode mode{};
    // result holds the first failure among lock, check and build. A later stage runs only if the
    // one before it succeeded, so a single error box below serves them all.
    if (result.ok) {
        const Configuration configuration = loadConfiguration(state_.activeConfiguration);
        result = area::checkBeforeWriting(configuration, area::Output::Image, state_.catalogue,
                                          area::kErrorsShownInAWindow);
        if (result.ok) result = compileConfiguration(configuration);
        mode = bacnetMode(configuration.settings());
    }
    // Given up before the error box or the update dialog opens, so the folder is not held while
    // the user reads or an update runs.
    lock.lock.release();
    if (!result.ok) {
        prompter_.error(this, toQ(result.message));
        return;
    }
    showUpdateDialog(mode);
}

// Nothing here watches state_, so this has to be called after each change of the active
// configuration or the language. Without a configuration the name field carries the hint to use
// step 1.
void MainWindow::showConfigurationBox() {
    if (state_.configurationActive()) {
        setWholeText(configurationCaption, toQ(state_.text(TextId::OpenedConfiguration)));
        configurationName->setFullText(toQ(state_.settings.activeConfigurationName));
    } else {
        setWholeText(configurationCaption, toQ(state_.text(TextId::NoConfigurationOpened)));
        configurationName->setFullText(toQ(state_.text(TextId::UseStep1ToOpen)));
    }
}

void MainWindow::applyTimerRule() { updateCheck_->applySettings(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    // A settings file that cannot be written is reported, but never keeps the program open.
    saveSettings();
    // Stopped so that the timer cannot start another check once the window has closed, should the
    // event loop still be running.
    updateCheck_->timer()->stop();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a left release on the web address is taken, and the type is tested before the cast to
    // QMouseEvent. Everything else goes on to QWidget.
    if (watched == webAddress && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        urls_.open(homePageUrl(*state_.product));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lintara
