#pragma once

#include "core/parameters/CommunicationSettings.h"
#include "ui/widgets/ConfigurationWrite.h"
#include "ui/widgets/Style.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QScrollArea;

namespace lintara {

struct AppState;
class PictureButton;
class Prompter;

// "Set Communication": the converter's BACnet side, its Ethernet address and its SNMP agent.
class CommunicationDialog : public QDialog {
    Q_OBJECT
public:
    CommunicationDialog(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Shows ParGen.xml (defaults where it holds nothing) as unchanged; open() runs it before the
    // modal loop.
    void load();
    void open() override;

    // Relabels the dialog from the catalogue (on Qt's LanguageChange event).
    void retranslate();
    void relayout();
    // The screen height the dialog fits into; 0 (the default) takes the available height of
    // the screen it is on.
    void setAvailableHeight(int pixels);
    void onOk();
    void onCancel();

    // The record the controls show now.
    CommunicationSettings settingsShown() const;

    bool changed = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One group box with its collapse and expand buttons.
    struct Group {
        QGroupBox* box = nullptr;
        PictureButton* collapse = nullptr;
        PictureButton* expand = nullptr;
        bool expanded = true;
        int height = 0; // the height the box has while expanded and the layout does not set it
    };
    Group modeGroup, ipGroup, mstpGroup, snmpGroup;
    ConfigurationWrite fileWrite_; // ParGen.xml as load() found it

    QComboBox* bacnetMode = nullptr;
    std::array<QLineEdit*, 4> ipOctets{}, maskOctets{}, gatewayOctets{};
    QCheckBox* gatewayEnabled = nullptr;
    QLineEdit* udpPort = nullptr;
    QLineEdit* deviceName = nullptr;
    QLineEdit* deviceInstance = nullptr;
    QCheckBox* longDescriptionsIp = nullptr;
    QCheckBox* bbmdEnabled = nullptr;
    QCheckBox* foreignDeviceEnabled = nullptr;

    QComboBox* mstpBaudRate = nullptr;
    QComboBox* mstpParity = nullptr;
    QLineEdit* mstpDeviceName = nullptr;
    QLineEdit* mstpMacAddress = nullptr;
    QLineEdit* mstpMaxMaster = nullptr;
    QLineEdit* mstpMaxInfoFrames = nullptr;
    QLineEdit* mstpDeviceInstance = nullptr;
    QLineEdit* mstpNetworkNumber = nullptr;
    QCheckBox* longDescriptionsMstp = nullptr;

    QLineEdit* snmpStationName = nullptr;
    QLineEdit* snmpContact = nullptr;
    QLineEdit* snmpLocation = nullptr;
    std::array<QCheckBox*, 3> snmpVersions{};
    QLineEdit* snmpUser = nullptr;
    QComboBox* securityLevel = nullptr;
    QLineEdit* authPassphrase = nullptr;
    QComboBox* authMode = nullptr;
    QLineEdit* privPassphrase = nullptr;
    QComboBox* privMode = nullptr;
    PictureButton* showAuthPassphrase = nullptr;
    PictureButton* showPrivPassphrase = nullptr;

    PictureButton* okButton = nullptr;
    PictureButton* cancelButton = nullptr;

    void showSettings(const CommunicationSettings& record);
    void setExpanded(Group& group, bool expanded);
    void trackChanges();
    int availableHeight() const;
    // As tall as the content and the button row, but no taller than the screen: beyond that the
    // content scrolls.
    void fitToScreen();

    QScrollArea* scrollArea_ = nullptr;
    QWidget* content_ = nullptr;
    int availableHeight_ = 0;

    AppState& state_;
    Prompter& prompter_;
    HeaderLabels header_;
    // Labels addressed by the layout and by retranslate.
    struct Labelled {
        QLabel* label;
        std::optional<TextId> entry; // none for a fixed text
    };
    std::vector<Labelled> labels_;
    QLabel *modeLabel = nullptr, *ipLabel = nullptr, *udpPortLabel = nullptr,
           *deviceNameLabel = nullptr, *deviceInstanceLabel = nullptr, *baudRateLabel = nullptr,
           *snmpStationNameLabel = nullptr, *snmpUserLabel = nullptr, *securityLevelLabel = nullptr,
           *authPassphraseLabel = nullptr, *authModeLabel = nullptr, *privPassphraseLabel = nullptr,
           *privModeLabel = nullptr;
    std::vector<QLabel*> octetDots_;
};

} // namespace lintara
