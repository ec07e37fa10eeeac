#pragma once

#include "ui/Style.h"

#include <QDialog>

#include <array>
#include <chrono>

class QCheckBox;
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
class EthernetUpdateDialog : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    EthernetUpdateDialog(AppState& state, Prompter& prompter, IPinger& pinger, WaitClock& clock,
                         QWidget* parent = nullptr);

    // Starts on the address page with the remembered address, then runs modally.
    int open(int bacnetType);
    void Set_Lang() override;

    // The wait for the updater program; shorter in tests.
    void setUpdaterTimeLimit(std::chrono::milliseconds limit) { updaterTimeLimit_ = limit; }

    void ping();
    void next();
    void executeUpdate();

    bool deviceFound() const { return deviceFound_; }
    bool onOptionsPage() const;
    QString typedAddress() const;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(int page);
    void showPingResult(int entry, bool good);

    AppState& state_;
    Prompter& prompter_;
    IPinger& pinger_;
    WaitClock& clock_;
    HeaderLabels header_;
    QWidget* addressPage_ = nullptr;
    QWidget* optionsPage_ = nullptr;
    int bacnetType_ = 0;
    bool deviceFound_ = false;
    bool pinging_ = false;
    std::chrono::milliseconds updaterTimeLimit_;
};

} // namespace lintara
