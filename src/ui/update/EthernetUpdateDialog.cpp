/*
 * Runs the device update as a dialog of two pages that share one window and one button row. A
 * successful ping() sets deviceFound_, which next() demands before it shows the options page. From
 * there executeUpdate() writes the choices into a request file, starts the updater program and
 * shows how it ended. Going back or loading the dialog again clears deviceFound_, so each pass
 * needs its own ping. Both the ping and the wait for the updater process events while they run, so
 * other slots may be entered meanwhile.
 */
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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace lintara {

namespace {

// Handed to fitWindow() after each change that can alter the space needed: new texts, another page
// or a result.
const QSize kEnglishSize(350, 233);
const QColor kFoundColour(0, 128, 0);
const QColor kFaultColour(255, 0, 0);
// The address parts and the check boxes below their page's label.
constexpr int kIndent = 19;
// Used once for the firmware and configuration boxes and twice, 40 pixels, for the read-back box
// under each of them.
constexpr int kSubIndent = 20;

QCheckBox* makeCheckBox(QWidget* page) {
    auto* box = new QCheckBox(page);
    // Everything is chosen at first. load() leaves the boxes alone, so a dialog that is reused
    // keeps the user's last choice.
    box->setChecked(true);
    return box;
}

// A row of a page, indented below the page's labels.
QHBoxLayout* indentedRow(QVBoxLayout* page, int indent) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(indent, 0, 0, 0);
    page->addLayout(row);
    return row;
}

} // namespace

// Builds both pages at once and keeps them for the dialog's life; showPage() then only switches
// what is visible. All references are borrowed and must outlive the dialog.
EthernetUpdateDialog::EthernetUpdateDialog(AppState& state, Prompter& prompter, IPinger& pinger,
                                           WaitClock& clock, QWidget* parent)
    : Dialog(parent), state_(state), prompter_(prompter), pinger_(pinger), clock_(clock),
      updaterTimeLimit_(kUpdaterTimeLimit) {
    setObjectName(QStringLiteral("EthernetUpdateDialog"));
    applyWindowStyle(this);
    setDialogFrame(this);
    // The header shows the product's code, so state.product has to be set before the dialog is
    // built.
    const DialogFrame frame = makeDialogFrame(this, toQ(std::string(state_.product->code)));
    header_ = frame.header;
    frame.body->setContentsMargins(16, 6, 10, 6);

    addressPage_ = new QWidget(this);
    auto* address = new QVBoxLayout(addressPage_);
    address->setContentsMargins(0, 0, 0, 0);
    address->setSpacing(6);
    addressLabel = makeLabel(addressPage_);
    address->addWidget(addressLabel);
    QHBoxLayout* parts = indentedRow(address, kIndent);
    parts->setSpacing(3);
    // Room for "255" in any font, never less than the classic 45 pixels.
    const int editWidth =
        std::max(45, fontMetrics().horizontalAdvance(QStringLiteral("2555")) + 12);
    // Four edits with a dot label between them. Each starts at "0", so the joined address is
    // complete even before anything is typed or remembered.
    for (int i = 0; i < 4; ++i) {
        addressEdits[i] = new QLineEdit(QStringLiteral("0"), addressPage_);
        addressEdits[i]->setFixedWidth(editWidth);
        parts->addWidget(addressEdits[i]);
        if (i < 3) {
            // The last part gets no filter, because there is no following part for "." to move to.
            addressEdits[i]->installEventFilter(this);
            QLabel* dot = makeLabel(addressPage_);
            dot->setText(QStringLiteral("."));
            parts->addWidget(dot);
        }
    }
    parts->addStretch();
    pingLabel = makeLabel(addressPage_);
    address->addWidget(pingLabel);
    QHBoxLayout* pingRow = indentedRow(address, kIndent);
    pingRow->setSpacing(11);
    pingButton = makeButton(addressPage_);
    pingButton->setMinimumSize(80, 24);
    pingResult = makeLabel(addressPage_);
    pingRow->addWidget(pingButton);
    // The stretch gives the result all the width the button leaves over.
    pingRow->addWidget(pingResult, 1);
    address->addStretch();
    frame.body->addWidget(addressPage_);

    optionsPage_ = new QWidget(this);
    auto* options = new QVBoxLayout(optionsPage_);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(4);
    optionsLabel = makeLabel(optionsPage_);
    options->addWidget(optionsLabel);
    firmwareBox = makeCheckBox(optionsPage_);
    readFirmwareBox = makeCheckBox(optionsPage_);
    configurationBox = makeCheckBox(optionsPage_);
    readConfigurationBox = makeCheckBox(optionsPage_);
    indentedRow(options, kSubIndent)->addWidget(firmwareBox);
    indentedRow(options, 2 * kSubIndent)->addWidget(readFirmwareBox);
    indentedRow(options, kSubIndent)->addWidget(configurationBox);
    indentedRow(options, 2 * kSubIndent)->addWidget(readConfigurationBox);
    // Below the boxes, wrapped: the outcome may be longer than a line.
    updateResult = makeLabel(optionsPage_);
    updateResult->setWordWrap(true);
    updateResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Hidden explicitly, because showUpdateResult() compares this hidden state with the new text
    // to see whether the layout changes.
    updateResult->hide();
    options->addWidget(updateResult);
    options->addStretch();
    frame.body->addWidget(optionsPage_);

    backButton = makeButton(frame.bottom);
    updateButton = makeButton(frame.bottom);
    cancelButton = makeButton(frame.bottom);
    nextButton = makeButton(frame.bottom);
    // Kept for showPage(), which changes the spacing of this row with the page.
    buttons_ = frame.buttons;
    buttons_->setContentsMargins(10, 6, 10, 6);
    buttons_->addStretch();
    // One row serves both pages. In this order Cancel stands left of Next on the first page and
    // right of the update button on the second.
    for (QPushButton* button : {backButton, updateButton, cancelButton, nextButton})
        buttons_->addWidget(button);
    updateButton->setMinimumWidth(160);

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
    // Cancel ends where Escape and the title bar's × end.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(backButton, &QPushButton::clicked, this, &EthernetUpdateDialog::back);
    connect(updateButton, &QPushButton::clicked, this, &EthernetUpdateDialog::executeUpdate);
    // Must come after all controls exist, since it sets their texts without checking for null.
    retranslate();
    // Hides the options page and its buttons, which have all been created visible within the
    // dialog.
    showPage(1);
}

// Sets the fixed texts only. A ping or update result already on display keeps the language it was
// written in until it is next set or cleared.
void EthernetUpdateDialog::retranslate() {
    setWindowTitle(toQ(state_.text(TextId::UpdateTitle)));
    header_.title->setText(toQ(state_.text(TextId::UpdateTitle)));
    pingLabel->setText(toQ(state_.text(TextId::UpdateCheckConnection)));
    pingButton->setText(toQ(state_.text(TextId::UpdatePing)));
    cancelButton->setText(toQ(state_.text(TextId::UpdateCancel)));
    nextButton->setText(toQ(state_.text(TextId::UpdateNext)));
    optionsLabel->setText(toQ(state_.text(TextId::UpdateOptions)));
    firmwareBox->setText(toQ(state_.text(TextId::UpdateFirmware)));
    readFirmwareBox->setText(toQ(state_.text(TextId::UpdateReadFirmware)));
    configurationBox->setText(toQ(state_.text(TextId::UpdateConfiguration)));
    readConfigurationBox->setText(toQ(state_.text(TextId::UpdateReadConfiguration)));
    updateButton->setText(toQ(state_.text(TextId::UpdateExecute)));
    backButton->setText(toQ(state_.text(TextId::UpdateBack)));
    showAddressLabel();
    // Texts differ in length between languages, so the window is measured again after all of them
    // are set.
    fitWindow(this, kEnglishSize);
}

void EthernetUpdateDialog::showAddressLabel() {
    addressLabel->setText(toQ(state_.text(TextId::UpdateInsertAddress) + " GX30276"));
}

// Resets what belongs to one pass: page, results and the found flag.
void EthernetUpdateDialog::load() {
    showPage(1);
    // Without a usable remembered address the edits keep what they hold, which is "0" in each part
    // of a new dialog.
    if (const auto parts = rememberedAddressParts(state_.settings.lastIpAddress))
        for (int i = 0; i < 4; ++i) addressEdits[i]->setText(toQ((*parts)[i]));
    showAddressLabel();
    pingResult->clear();
    showUpdateResult({}, true);
    // A remembered address is no proof that the device answers now, so next() refuses until a new
    // ping succeeds.
    deviceFound_ = false;
}

// Takes 1 for the address page and 2 for the options page. No page number is stored: the
// visibility set here is the only record, and onOptionsPage() reads it.
void EthernetUpdateDialog::showPage(int page) {
    addressPage_->setVisible(page == 1);
    nextButton->setVisible(page == 1);
    optionsPage_->setVisible(page == 2);
    updateButton->setVisible(page == 2);
    backButton->setVisible(page == 2);
    // Cancel on both pages: beside Next on the first, narrower after the update on the second.
    buttons_->setSpacing(page == 1 ? 10 : 5);
    // Minimum widths and spacing are set before the final fitWindow(), so that the window is
    // measured with the button row of the new page.
    backButton->setMinimumWidth(70);
    cancelButton->setMinimumWidth(page == 1 ? 110 : 70);
    // Enter away from the buttons goes forward: Next on the first page, the update on the second.
    nextButton->setDefault(page == 1);
    updateButton->setDefault(page == 2);
    fitWindow(this, kEnglishSize);
}

// Asks isHidden() and not isVisible(), which would be false on either page while the dialog itself
// is not on screen.
bool EthernetUpdateDialog::onOptionsPage() const { return !optionsPage_->isHidden(); }

// Joins the four texts as they stand, without checking them. An empty second part gives
// "192..0.1", and it is left to searchDevice() to judge the result.
QString EthernetUpdateDialog::typedAddress() const {
    return addressEdits[0]->text() + '.' + addressEdits[1]->text() + '.' + addressEdits[2]->text() +
           '.' + addressEdits[3]->text();
}

// Colours the text green for good and red otherwise. Only WindowText is changed, on a copy of the
// label's palette, so its other colours stay.
void EthernetUpdateDialog::showPingResult(TextId entry, bool good) {
    QPalette palette = pingResult->palette();
    palette.setColor(QPalette::WindowText, good ? kFoundColour : kFaultColour);
    pingResult->setPalette(palette);
    pingResult->setText(toQ(state_.text(entry)));
    fitWindow(this, kEnglishSize);
}

// An empty text clears and hides the label; the colour then does not matter.
void EthernetUpdateDialog::showUpdateResult(const QString& text, bool good) {
    QPalette palette = updateResult->palette();
    palette.setColor(QPalette::WindowText, good ? kFoundColour : kFaultColour);
    updateResult->setPalette(palette);
    updateResult->setText(text);
    // The page grows by the outcome's lines, and shrinks back when it is cleared.
    if (updateResult->isHidden() == text.isEmpty()) return;
    // Reached only when the label has to appear or disappear. Hidden with an empty text, or
    // visible with another text, returns above without measuring the window again.
    updateResult->setVisible(!text.isEmpty());
    fitWindow(this, kEnglishSize);
}

void EthernetUpdateDialog::ping() {
    // The search keeps handling events, so a second click could start a search inside this one.
    if (pinging_) return;
    pinging_ = true;
    // Cleared before the search, so a click on Next that is handled during it is refused and an
    // earlier success does not count.
    deviceFound_ = false;
    // The address is read once here; typing during the search does not change where the echoes go.
    const SearchResult result = searchDevice(pinger_, clock_, fromQ(typedAddress()));
    // Released before the result is shown, so the flag does not stay set while the error prompt
    // below is open.
    pinging_ = false;
    deviceFound_ = result.outcome == SearchOutcome::Found;
    switch (result.outcome) {
    case SearchOutcome::Found:
        showPingResult(TextId::DeviceFound, true);
        break;
    case SearchOutcome::NotFound:
        showPingResult(TextId::DeviceNotFound, false);
        break;
    // A malformed address and an echo that could not be sent or failed all end here. Only when
    // pinging is unavailable does a prompt add the reason, since correcting the address would not
    // help then.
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
    // Moves on only after the check above, so the options page is reached through next() only with
    // a device found.
    showPage(2);
    // Remembered once the device has answered, so load() offers this address the next time.
    state_.settings.lastIpAddress = fromQ(typedAddress());
}

void EthernetUpdateDialog::back() {
    // The device may have gone meanwhile: going on again needs a new ping.
    deviceFound_ = false;
    pingResult->clear();
    // The outcome belongs to the pass that ends here and would otherwise still be there on the
    // next visit to the options page.
    showUpdateResult({}, true);
    showPage(1);
}

// Works in a fixed order: collect the choices, check the firmware file, write the request, then
// run the updater. Each failure before the last step returns early, so the updater is not started.
void EthernetUpdateDialog::executeUpdate() {
    // Clearing first also hides the label, so the outcome set below makes it appear again and the
    // window is fitted to the new text.
    showUpdateResult({}, true);
    UpdateRequest request;
    request.deviceAddress = fromQ(typedAddress());
    // The request holds the mode as a number, so the values of the BacnetMode enumerators are part
    // of what the updater reads.
    request.bacnetType = static_cast<int>(bacnetMode_);
    request.firmware = firmwareBox->isChecked();
    request.readBackFirmware = readFirmwareBox->isChecked();
    request.configuration = configurationBox->isChecked();
    request.readBackConfiguration = readConfigurationBox->isChecked();
    request.firmwareFile = firmwareFile(state_.masterDir);
    // The firmware comes from the master folder, the configuration from the image file of the
    // active configuration.
    request.configurationImage = state_.activeConfiguration.imageFile();
    // The updater would only find out on the device's side that there is nothing to send.
    if (request.firmware) {
        // With an error_code, status() reports a missing or unreadable path through its type and
        // does not throw. A folder of that name is refused too, while a link to a regular file
        // passes.
        std::error_code error;
        if (std::filesystem::status(request.firmwareFile, error).type() !=
            std::filesystem::file_type::regular) {
            prompter_.error(this, toQ(state_.text(TextId::UpdateFirmwareMissing) +
                                      request.firmwareFile.string()));
            return;
        }
    }
    // The file has to be complete before the updater starts, because the call below passes on none
    // of the choices.
    const Outcome written = writeUpdateRequest(updateRequestFile(state_.appDir), request);
    if (!written.ok) {
        prompter_.error(this, toQ(state_.text(TextId::UpdateRequestNotWritten) + written.message));
        return;
    }
    // Returns when the updater has ended, could not be started or has used up the time limit.
    // Until then this method stays on the stack while the windows are repainted.
    const RunResult run =
        waitForUpdater(this, state_, updaterProgram(state_.programFolder()), updaterTimeLimit_);
    // If the updater never ran, a prompt tells why. Once it has run, the outcome stays on the page
    // below the check boxes.
    switch (run.outcome) {
    case RunOutcome::Missing:
        prompter_.error(this, toQ(state_.text(TextId::UpdaterMissing) + run.message));
        break;
    case RunOutcome::NotStartable:
        prompter_.error(this, toQ(state_.text(TextId::UpdaterNotStarted) + run.message));
        break;
    // Shown in red because success is not known: the wait is over, but the updater has not
    // reported an end.
    case RunOutcome::TimedOut:
        showUpdateResult(toQ(state_.text(TextId::UpdaterStillRunning)), false);
        break;
    case RunOutcome::Ended:
        // A crash is tested before the exit code, as the code of a crashed process says nothing
        // reliable. Otherwise 0 is success, and a code such as 3 is appended to the text in red.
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

// Sees the events of the first three address edits before they do. Typing "192." into the first
// part leaves 192 there and puts the focus in the second.
bool EthernetUpdateDialog::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first because the cast to QKeyEvent is valid only for key events. Testing
    // the text and not the key code covers the main keyboard and the number pad alike.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != ".")
        return Dialog::eventFilter(watched, event);
    // "." is not typed into the first three parts; it moves on to the next part.
    for (int i = 0; i < 3; ++i) {
        if (watched != addressEdits[i]) continue;
        QLineEdit* following = addressEdits[i + 1];
        // A line edit that gets the focus by Tab selects its content, so the next digit replaces
        // the old number.
        if (following->isVisible() && following->isEnabled())
            following->setFocus(Qt::TabFocusReason);
    }
    // Returning true swallows the "." even when the following part cannot take the focus, so it
    // does not end up inside a number.
    return true;
}

} // namespace lintara
