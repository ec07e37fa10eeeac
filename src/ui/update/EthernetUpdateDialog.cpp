#include "ui/update/EthernetUpdateDialog.h"

#include "platform/ProgramRunner.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Prompter.h"
#include "ui/update/DeviceSearch.h"
#include "ui/update/UpdaterWait.h"
#include "core/update/DeviceAddress.h"
#include "core/update/UpdateRequest.h"
#include "core/language/TextId.h"

#include <QCheckBox>
#include <QLabel>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <system_error>

namespace lintara {

namespace {

constexpr int kWidth = 350;
constexpr int kHeight = 233;
constexpr int kPageHeight = kHeight - kHeaderHeight - kBottomPanelHeight;
const QColor kFoundColour(0, 128, 0);
const QColor kFaultColour(255, 0, 0);

// Children of a page are placed in window coordinates, as on the window's own plan.
QWidget* makePage(QWidget* window) {
    auto* page = new QWidget(window);
    page->setGeometry(0, kHeaderHeight, kWidth, kPageHeight);
    return page;
}

QCheckBox* makeCheckBox(QWidget* page, int left, int top) {
    auto* box = new QCheckBox(page);
    box->move(left, top - kHeaderHeight);
    box->setChecked(true);
    return box;
}

} // namespace

EthernetUpdateDialog::EthernetUpdateDialog(AppState& state, Prompter& prompter, IPinger& pinger,
                                           WaitClock& clock, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), pinger_(pinger), clock_(clock),
      updaterTimeLimit_(kUpdaterTimeLimit) {
    setObjectName(QStringLiteral("EthernetUpdateDialog"));
    applyWindowStyle(this);
    setFixedDialogFrame(this, kWidth, kHeight);
    header_ = makeHeaderPanel(this, toQ(std::string(state_.product->code)));

    addressPage_ = makePage(this);
    const int y = kHeaderHeight;
    addressLabel = makeLabel(addressPage_, 16, 75 - y);
    const int editLeft[4] = {35, 91, 147, 203};
    for (int i = 0; i < 4; ++i) {
        addressEdits[i] = new QLineEdit(QStringLiteral("0"), addressPage_);
        addressEdits[i]->setGeometry(editLeft[i], 97 - y, 45, 21);
        if (i < 3) {
            addressEdits[i]->installEventFilter(this);
            makeLabel(addressPage_, editLeft[i] + 48, 101 - y, QStringLiteral("."));
        }
    }
    pingLabel = makeLabel(addressPage_, 16, 126 - y);
    pingButton = makeButton(addressPage_, 35, 144 - y, 80, 24);
    pingResult = makeLabel(addressPage_, 126, 149 - y);

    optionsPage_ = makePage(this);
    optionsLabel = makeLabel(optionsPage_, 16, 75 - y);
    firmwareBox = makeCheckBox(optionsPage_, 36, 96);
    readFirmwareBox = makeCheckBox(optionsPage_, 56, 119);
    configurationBox = makeCheckBox(optionsPage_, 36, 142);
    readConfigurationBox = makeCheckBox(optionsPage_, 56, 165);
    // Beside the boxes, wrapped: the outcome may be longer than a line.
    updateResult = makeLabel(optionsPage_, 200, 96 - y);
    updateResult->setWordWrap(true);
    updateResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    updateResult->setGeometry(200, 96 - y, 140, 90);

    QFrame* bottom = makeBottomPanel(this);
    backButton = makeButton(bottom, 10, 6, 70);
    updateButton = makeButton(bottom, 85, 6, 180);
    cancelButton = makeButton(bottom, 110, 6);
    nextButton = makeButton(bottom, 230, 6);

    nameControls({{addressLabel, "addressLabel"},
                  {pingLabel, "pingLabel"},
                  {pingResult, "pingResult"},
                  {pingButton, "pingButton"},
                  {cancelButton, "cancelButton"},
                  {nextButton, "nextButton"},
                  {optionsLabel, "optionsLabel"},
                  {firmwareBox, "firmwareBox"},
                  {readFirmwareBox, "readFirmwareBox"},
                  {configurationBox, "configurationBox"},
                  {readConfigurationBox, "readConfigurationBox"},
                  {updateButton, "updateButton"},
                  {backButton, "backButton"},
                  {updateResult, "updateResult"}});
    for (int i = 0; i < 4; ++i)
        addressEdits[i]->setObjectName(QStringLiteral("addressEdit%1").arg(i));
    connect(pingButton, &QPushButton::clicked, this, &EthernetUpdateDialog::ping);
    connect(nextButton, &QPushButton::clicked, this, &EthernetUpdateDialog::next);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(backButton, &QPushButton::clicked, this, &EthernetUpdateDialog::back);
    connect(updateButton, &QPushButton::clicked, this, &EthernetUpdateDialog::executeUpdate);
    retranslate();
    showPage(1);
}

void EthernetUpdateDialog::retranslate() {
    setWindowTitle(toQ(state_.text(TextId::UpdateTitle)));
    setLabelText(header_.title, toQ(state_.text(TextId::UpdateTitle)));
    setLabelText(pingLabel, toQ(state_.text(TextId::UpdateCheckConnection)));
    pingButton->setText(toQ(state_.text(TextId::UpdatePing)));
    cancelButton->setText(toQ(state_.text(TextId::UpdateCancel)));
    nextButton->setText(toQ(state_.text(TextId::UpdateNext)));
    setLabelText(optionsLabel, toQ(state_.text(TextId::UpdateOptions)));
    firmwareBox->setText(toQ(state_.text(TextId::UpdateFirmware)));
    readFirmwareBox->setText(toQ(state_.text(TextId::UpdateReadFirmware)));
    configurationBox->setText(toQ(state_.text(TextId::UpdateConfiguration)));
    readConfigurationBox->setText(toQ(state_.text(TextId::UpdateReadConfiguration)));
    for (QCheckBox* box : {firmwareBox, readFirmwareBox, configurationBox, readConfigurationBox})
        box->adjustSize();
    updateButton->setText(toQ(state_.text(TextId::UpdateExecute)));
    backButton->setText(toQ(state_.text(TextId::UpdateBack)));
}

void EthernetUpdateDialog::open() {
    load();
    exec();
}

void EthernetUpdateDialog::load() {
    showPage(1);
    if (const auto parts = rememberedAddressParts(state_.settings.lastIpAddress))
        for (int i = 0; i < 4; ++i) addressEdits[i]->setText(toQ((*parts)[i]));
    setLabelText(addressLabel, toQ(state_.text(TextId::UpdateInsertAddress) + " GX30276"));
    setLabelText(pingResult, {});
    updateResult->clear();
    deviceFound_ = false;
}

void EthernetUpdateDialog::showPage(int page) {
    addressPage_->setVisible(page == 1);
    nextButton->setVisible(page == 1);
    optionsPage_->setVisible(page == 2);
    updateButton->setVisible(page == 2);
    backButton->setVisible(page == 2);
    // Cancel on both pages; beside Next on the first, after the update on the second.
    cancelButton->move(page == 1 ? 110 : 270, 6);
    cancelButton->resize(page == 1 ? 110 : 70, cancelButton->height());
    // Enter away from the buttons goes forward: Next on the first page, the update on the second.
    nextButton->setDefault(page == 1);
    updateButton->setDefault(page == 2);
}

bool EthernetUpdateDialog::onOptionsPage() const { return !optionsPage_->isHidden(); }

QString EthernetUpdateDialog::typedAddress() const {
    return addressEdits[0]->text() + '.' + addressEdits[1]->text() + '.' + addressEdits[2]->text() +
           '.' + addressEdits[3]->text();
}

void EthernetUpdateDialog::showPingResult(TextId entry, bool good) {
    QPalette palette = pingResult->palette();
    palette.setColor(QPalette::WindowText, good ? kFoundColour : kFaultColour);
    pingResult->setPalette(palette);
    setLabelText(pingResult, toQ(state_.text(entry)));
}

void EthernetUpdateDialog::showUpdateResult(const QString& text, bool good) {
    QPalette palette = updateResult->palette();
    palette.setColor(QPalette::WindowText, good ? kFoundColour : kFaultColour);
    updateResult->setPalette(palette);
    updateResult->setText(text);
}

void EthernetUpdateDialog::ping() {
    // The search keeps handling events, so a second click could start a search inside this one.
    if (pinging_) return;
    pinging_ = true;
    deviceFound_ = false;
    const SearchResult result = searchDevice(pinger_, clock_, fromQ(typedAddress()));
    pinging_ = false;
    deviceFound_ = result.outcome == SearchOutcome::Found;
    switch (result.outcome) {
    case SearchOutcome::Found:
        showPingResult(TextId::DeviceFound, true);
        break;
    case SearchOutcome::NotFound:
        showPingResult(TextId::DeviceNotFound, false);
        break;
    case SearchOutcome::Error:
        showPingResult(TextId::CheckIpAddress, false);
        if (result.pingUnavailable)
            prompter_.error(this, toQ(state_.text(TextId::PingUnavailable) + result.message));
        break;
    }
}

void EthernetUpdateDialog::next() {
    if (!deviceFound_) {
        prompter_.error(this, toQ(state_.text(TextId::DeviceNotInNetwork)));
        return;
    }
    showPage(2);
    state_.settings.lastIpAddress = fromQ(typedAddress());
}

void EthernetUpdateDialog::back() {
    // The device may have gone meanwhile: going on again needs a new ping.
    deviceFound_ = false;
    setLabelText(pingResult, {});
    updateResult->clear();
    showPage(1);
}

void EthernetUpdateDialog::executeUpdate() {
    updateResult->clear();
    UpdateRequest request;
    request.deviceAddress = fromQ(typedAddress());
    request.bacnetType = static_cast<int>(bacnetMode_);
    request.firmware = firmwareBox->isChecked();
    request.readBackFirmware = readFirmwareBox->isChecked();
    request.configuration = configurationBox->isChecked();
    request.readBackConfiguration = readConfigurationBox->isChecked();
    request.firmwareFile = firmwareFile(state_.masterDir);
    request.configurationImage = state_.activeConfiguration.imageFile();
    // The updater would only find out on the device's side that there is nothing to send.
    if (request.firmware) {
        std::error_code error;
        if (std::filesystem::status(request.firmwareFile, error).type() !=
            std::filesystem::file_type::regular) {
            prompter_.error(this, toQ(state_.text(TextId::UpdateFirmwareMissing) +
                                      request.firmwareFile.string()));
            return;
        }
    }
    const Outcome written = writeUpdateRequest(updateRequestFile(state_.appDir), request);
    if (!written.ok) {
        prompter_.error(this, toQ(state_.text(TextId::UpdateRequestNotWritten) + written.message));
        return;
    }
    const RunResult run =
        waitForUpdater(this, state_, updaterProgram(state_.programFolder()), updaterTimeLimit_);
    switch (run.outcome) {
    case RunOutcome::Missing:
        prompter_.error(this, toQ(state_.text(TextId::UpdaterMissing) + run.message));
        break;
    case RunOutcome::NotStartable:
        prompter_.error(this, toQ(state_.text(TextId::UpdaterNotStarted) + run.message));
        break;
    case RunOutcome::TimedOut:
        showUpdateResult(toQ(state_.text(TextId::UpdaterStillRunning)), false);
        break;
    case RunOutcome::Ended:
        if (run.crashed)
            showUpdateResult(toQ(state_.text(TextId::UpdaterCrashed)), false);
        else if (run.exitCode == 0)
            showUpdateResult(toQ(state_.text(TextId::UpdaterFinished)), true);
        else
            showUpdateResult(
                toQ(state_.text(TextId::UpdaterExitCode) + std::to_string(run.exitCode)), false);
        break;
    }
}

void EthernetUpdateDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

bool EthernetUpdateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != ".")
        return QDialog::eventFilter(watched, event);
    // "." is not typed into the first three parts; it moves on to the next part.
    for (int i = 0; i < 3; ++i) {
        if (watched != addressEdits[i]) continue;
        QLineEdit* following = addressEdits[i + 1];
        if (following->isVisible() && following->isEnabled())
            following->setFocus(Qt::TabFocusReason);
    }
    return true;
}

} // namespace lintara
