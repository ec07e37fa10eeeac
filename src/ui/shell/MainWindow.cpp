#include "ui/shell/MainWindow.h"

#include "core/image/Image.h"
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

    auto* shape2 = new QFrame(this);
    shape2->setGeometry(80, 70, 348, 36);
    shape2->setStyleSheet(QStringLiteral("border: 1px solid silver; background: transparent;"));
    configurationCaption = greyLabel(this, 87, 75, false);
    configurationName = greyLabel(this, 87, 88, false);

    updateNotice = makeLabel(this, 208, 19);
    updateNotice->setGeometry(208, 19, 294, 17);
    updateNotice->hide();

    struct ButtonSpec {
        Step step;
        Glyph glyph;
        bool yellowHot;
        int left, top, size;
    };
    const ButtonSpec specs[] = {
        {Step::Info, Glyph::Info, true, 516, 8, 50},
        {Step::Options, Glyph::Options, true, 574, 8, 50},
        {Step::Close, Glyph::Close, true, 632, 8, 50},
        {Step::New, Glyph::NewFolder, false, kStepLeft, 112, 0},
        {Step::Open, Glyph::OpenFolder, false, 258, 112, 0},
        {Step::Communication, Glyph::Network, true, kStepLeft, 156, 0},
        {Step::BacnetTable, Glyph::Table, true, kStepLeft, 0, 0},
        {Step::SnmpTable, Glyph::List, true, kStepLeft, 0, 0},
        {Step::EdeFile, Glyph::Document, true, kStepLeft, 0, 0},
        {Step::MibFile, Glyph::Tree, true, kStepLeft, 0, 0},
        {Step::UpdateDevice, Glyph::Update, false, kStepLeft, 332, 0},
    };
    for (const ButtonSpec& s : specs) {
        auto* b = new PictureButton(this, s.glyph, s.yellowHot ? kHotYellow : kSkyBlue);
        if (s.size > 0)
            b->setGeometry(s.left, s.top, s.size, s.size);
        else
            b->setGeometry(s.left, s.top, 170, 36);
        b->hide();
        const Step step = s.step;
        connect(b, &QAbstractButton::clicked, this, [this, step] { onStep(step); });
        buttons_[s.step] = b;
    }
    for (Step s : {Step::Info, Step::Options, Step::Close, Step::New, Step::Open,
                   Step::Communication, Step::UpdateDevice})
        buttons_[s]->show();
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
        stepLabels[i]->hide();
    }
    webAddress = greyLabel(this, 565, 392, true);
    webAddress->setCursor(Qt::PointingHandCursor);
    webAddress->installEventFilter(this);
    webAddress->hide();
    bottomRule = new QFrame(this);
    bottomRule->setStyleSheet(QStringLiteral("background: rgb(160, 160, 160);"));

    layoutProductType();
    stepActions_[Step::UpdateDevice] = [this] { onUpdateDevice(); };
    stepActions_[Step::Communication] = [this] { communicationDialog().open(); };
    stepActions_[Step::BacnetTable] = [this] { bacnetTableDialog().open(); };
    stepActions_[Step::SnmpTable] = [this] { snmpTableDialog().open(); };
    stepActions_[Step::EdeFile] = [this] { exportEdeFile(this, state_, prompter_); };
    stepActions_[Step::MibFile] = [this] { exportMibFile(this, state_, prompter_); };

    // Armed by the settings.
    updateCheck_ = new UpdateCheck(state_, *updateNotice, urls_, this);
    updateTimer = updateCheck_->timer();

    const Outcome language = startUp(state_, appDir);
    applyTimerRule();

    setWindowTitle(toQ(std::string(state_.product->caption)));
    setLabelText(header_.productCode, toQ(std::string(state_.product->code)));
    setLabelText(header_.title, toQ(std::string(state_.product->description)));
    setLabelText(webAddress, toQ(std::string(maker::kWebAddressText)));
    showConfigurationBox();
    retranslate();

    // Tab order follows the steps from top to bottom.
    QWidget* previous = nullptr;
    for (Step s : {Step::New, Step::Open, Step::Communication, Step::BacnetTable, Step::SnmpTable,
                   Step::EdeFile, Step::MibFile, Step::UpdateDevice, Step::Info, Step::Options,
                   Step::Close}) {
        if (previous) setTabOrder(previous, buttons_[s]);
        previous = buttons_[s];
    }

    if (!language.ok)
        prompter_.error(nullptr, toQ(language.message) +
                                     QStringLiteral("\nThe built-in English texts are used."));
}

void MainWindow::layoutProductType() {
    // The product's own steps in the rows its table entry lists, 44 pixels apart from top 200, a
    // second one in a row at left 258; "Update Device" in the next row.
    static constexpr std::pair<std::string_view, Step> kStepOfCaption[] = {
        {"Set BACnet Access", Step::BacnetTable},
        {"Set SNMP Access", Step::SnmpTable},
        {"BACnet EDE File", Step::EdeFile},
        {"SNMP MIB", Step::MibFile},
    };
    const std::vector<std::vector<std::string_view>> rows = stepButtonRows(*state_.product);
    int top = 200;
    for (const std::vector<std::string_view>& row : rows) {
        int left = kStepLeft;
        for (const std::string_view caption : row) {
            for (const auto& [name, step] : kStepOfCaption) {
                if (name != caption) continue;
                buttons_[step]->move(left, top);
                buttons_[step]->show();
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
    buttons_[Step::Info]->setToolTip(toQ(state_.text(TextId::Information)));
    buttons_[Step::Options]->setToolTip(toQ(state_.text(TextId::Options)));
    buttons_[Step::Close]->setToolTip(toQ(state_.text(TextId::CloseConfigurator)));
    const std::pair<Step, TextId> captions[] = {
        {Step::New, TextId::NewConfiguration},
        {Step::Open, TextId::OpenConfiguration},
        {Step::UpdateDevice, TextId::UpdateDevice},
        {Step::Communication, TextId::SetCommunication},
        {Step::BacnetTable, TextId::SetBacnetAccess},
        {Step::EdeFile, TextId::BacnetEdeFile},
        {Step::SnmpTable, TextId::SetSnmpAccess},
        {Step::MibFile, TextId::SnmpMib},
    };
    for (const auto& [step, entry] : captions) buttons_[step]->setText(toQ(state_.text(entry)));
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
    NewConfigurationDialog& dialog = newConfigurationDialog();
    dialog.open();
    if (dialog.result() == QDialog::Accepted) showConfigurationBox();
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
    const ImageSources sources{state_.communicationFile, state_.bacnetTableFile,
                               state_.snmpTableFile};
    // A failed build or write is said plainly, and no update starts with a stale image.
    const Outcome result = compileConfiguration(sources, state_.activeConfigurationDir);
    if (!result.ok) {
        prompter_.error(this, toQ(result.message));
        return;
    }
    if (showUpdateDialog) showUpdateDialog(readBacnetMode(state_.communicationFile));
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
    updateTimer->stop();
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
