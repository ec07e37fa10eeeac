#pragma once

#include "core/parameters/CommunicationSettings.h"
#include "ui/widgets/Dialog.h"
#include "ui/widgets/Style.h"

#include <array>
#include <chrono>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lintara {

struct AppState;
class IPinger;
class Prompter;
class WaitClock;

// Two-page wizard of a device update over Ethernet: find the converter with a ping, then choose
// firmware and configuration, write the update request and hand it to the updater program.
class EthernetUpdateDialog : public Dialog {
    Q_OBJECT
public:
    EthernetUpdateDialog(AppState& state, Prompter& prompter, IPinger& pinger, WaitClock& clock,
                         QWidget* parent = nullptr);

    // The BACnet mode of the configuration to send; its protection code goes into the request.
    void setBacnetMode(BacnetMode mode) { bacnetMode_ = mode; }
    // Starts on the address page with the remembered address.
    void load() override;
    void retranslate() override;

    // The wait for the updater program; shorter in tests.
    void setUpdaterTimeLimit(std::chrono::milliseconds limit) { updaterTimeLimit_ = limit; }

    void ping();
    void next();
    void back();
    void executeUpdate();

    bool deviceFound() const { return deviceFound_; }
    bool onOptionsPage() const;
    QString typedAddress() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, 4> addressEdits{};
    QLabel* addressLabel = nullptr;
    QLabel* pingLabel = nullptr;
    QLabel* pingResult = nullptr;
    QPushButton* pingButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* nextButton = nullptr;
    QLabel* optionsLabel = nullptr;
    QCheckBox* firmwareBox = nullptr;
    QCheckBox* readFirmwareBox = nullptr;
    QCheckBox* configurationBox = nullptr;
    QCheckBox* readConfigurationBox = nullptr;
    QPushButton* updateButton = nullptr;
    QPushButton* backButton = nullptr;
    QLabel* updateResult = nullptr;

    void showPage(int page);
    void showAddressLabel();
    void showPingResult(TextId entry, bool good);
    void showUpdateResult(const QString& text, bool good);

    AppState& state_;
    Prompter& prompter_;
    IPinger& pinger_;
    WaitClock& clock_;
    HeaderLabels header_;
    QHBoxLayout* buttons_ = nullptr;
    QWidget* addressPage_ = nullptr;
    QWidget* optionsPage_ = nullptr;
    BacnetMode bacnetMode_ = BacnetMode::Ip;
    bool deviceFound_ = false;
    bool pinging_ = false;
    std::chrono::milliseconds updaterTimeLimit_;
};

} // namespace lintara
