#pragma once

#include "parameters/ParGen.h"
#include "ui/Style.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace lintara {

struct AppState;
class PictureButton;
class Prompter;

// "Set Communication": the converter's BACnet side, its Ethernet address and its SNMP agent.
class TFParGen : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    TFParGen(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Shows ParGen.xml (defaults where it holds nothing) as unchanged; open() runs it before the
    // modal loop.
    void load();
    void open() override;

    void Set_Lang() override;
    void RePosition_Objects();
    void Btn_OK_Click();
    void Btn_Cancel_Click();

    // The record the controls show now.
    ParGenRecord controlsRecord() const;

    bool Is_Change = false;

    // One group box with its collapse and expand buttons.
    struct Group {
        QGroupBox* box = nullptr;
        PictureButton* collapse = nullptr;
        PictureButton* expand = nullptr;
        bool expanded = true;
        int height = 0; // the height the box has while expanded and the layout does not set it
    };
    Group GB_BACnet_Type, GB_BACnet, GB_BACnet_Serial, GB_SNMP;

    QComboBox* CB_BACnet_Type = nullptr;
    std::array<QLineEdit*, 4> E_IP{}, E_SM{}, E_GAT{};
    QCheckBox* CB_EN_GAT = nullptr;
    QLineEdit* E_PORT = nullptr;
    QLineEdit* E_BACnet_Name_Station = nullptr;
    QLineEdit* E_BACnet_Dev_Ide = nullptr;
    QCheckBox* CB_BACnet_IP_Desc_Limit = nullptr;
    QCheckBox* CB_BACnet_IP_EN_BBMD = nullptr;
    QCheckBox* CB_BACnet_IP_EN_FDR = nullptr;

    QComboBox* CB_BACnet_Ser_Baud = nullptr;
    QComboBox* CB_BACnet_Ser_Parity = nullptr;
    QLineEdit* E_BACnet_Ser_Name_Station = nullptr;
    QLineEdit* E_BACnet_Ser_ID = nullptr;
    QLineEdit* E_BACnet_Ser_MaxMaster = nullptr;
    QLineEdit* E_BACnet_Ser_MaxInfoFrames = nullptr;
    QLineEdit* E_BACnet_Ser_Dev_Ide = nullptr;
    QLineEdit* E_BACnet_Ser_Network = nullptr;
    QCheckBox* CB_BACnet_MSTP_Desc_Limit = nullptr;

    QLineEdit* E_SNMP_Name_of_Station = nullptr;
    QLineEdit* E_SNMP_Contact = nullptr;
    QLineEdit* E_SNMP_Location = nullptr;
    std::array<QCheckBox*, 3> CB_PROFI_SNMP_Ver{};
    QLineEdit* E_PROFI_SNMP_User = nullptr;
    QComboBox* CB_PROFI_SNMP_Secure_Lev = nullptr;
    QLineEdit* E_PROFI_SNMP_Auth_Pass = nullptr;
    QComboBox* CB_PROFI_SNMP_Auth_Mode = nullptr;
    QLineEdit* E_PROFI_SNMP_Priv_Pass = nullptr;
    QComboBox* CB_PROFI_SNMP_Priv_Mode = nullptr;
    PictureButton* Btn_Show_Auth_Pass = nullptr;
    PictureButton* Btn_Show_Priv_Pass = nullptr;

    PictureButton* Btn_OK = nullptr;
    PictureButton* Btn_Cancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadRecord(const ParGenRecord& record);
    void setExpanded(Group& group, bool expanded);
    void trackChanges();

    AppState& state_;
    Prompter& prompter_;
    HeaderLabels header_;
    // Labels addressed by the layout and by Set_Lang.
    struct Labelled {
        QLabel* label;
        int entry; // catalogue entry, or -1 for a fixed text
    };
    std::vector<Labelled> labels_;
    QLabel *L_BACnet_Type_Type = nullptr, *L_BACnet_IP = nullptr, *L_BACnet_Port = nullptr,
           *L_BACnet_Dev_Name = nullptr, *L_BACnet_Dev_Ident = nullptr,
           *L_BACnet_Serial_Baud = nullptr, *L_SNMP_Name_of_Station = nullptr,
           *L_PROFI_SNMP_User = nullptr, *L_PROFI_SNMP_Secure_Lev = nullptr,
           *L_PROFI_SNMP_Auth_Pass = nullptr, *L_PROFI_SNMP_Auth_Mode = nullptr,
           *L_PROFI_SNMP_Priv_Pass = nullptr, *L_PROFI_SNMP_Priv_Mode = nullptr;
    std::vector<QLabel*> octetDots_;
};

} // namespace lintara
