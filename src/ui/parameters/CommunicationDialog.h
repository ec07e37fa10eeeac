#pragma once

#include "core/parameters/CommunicationSettings.h"
#include "ui/widgets/ConfigurationWrite.h"
#include "ui/widgets/Dialog.h"
#include "ui/widgets/Style.h"

#include <array>
#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lintara {

struct AppState;
class PictureButton;
class Prompter;

// "Set Communication": the converter's BACnet side, its Ethernet address and its SNMP agent.
// Its fields are the elements of ParGen.xml, built from the file's schema.
class CommunicationDialog : public Dialog {
    Q_OBJECT
public:
    CommunicationDialog(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Shows ParGen.xml (defaults where it holds nothing) as unchanged.
    void load() override;
    void retranslate() override;
    // Shows the rows of the selected mode, SNMP version and security level.
    void relayout();
    // The screen height the dialog fits into; 0 (the default) takes the available height of
    // the screen it is on.
    void setAvailableHeight(int pixels);
    void onOk();

    // The record the controls show now.
    CommunicationSettings settingsShown() const;

    bool changed = false;

protected:
    // Asks before unsaved edits are dropped by Cancel, Escape or the close box.
    bool confirmDiscard() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One group box with its collapse and expand buttons.
    struct Group {
        QGroupBox* box = nullptr;
        QVBoxLayout* rows = nullptr;
        PictureButton* collapse = nullptr;
        PictureButton* expand = nullptr;
        bool expanded = true;
    };
    Group modeGroup, ipGroup, mstpGroup, snmpGroup;
    ConfigurationWrite fileWrite_; // ParGen.xml as load() found it

    // A control showing one stored value; the table of them is in the .cpp.
    struct Bound {
        pargen::Id id;
        QWidget* control;
    };
    std::vector<Bound> bound_;
    // The control of the element (the first of several showing it).
    template <typename T>
    T* control(pargen::Id id) const;
    // A control for the element, as its kind asks: an edit with its typing limit, a check box, or
    // a list of its items.
    QWidget* makeControl(pargen::Id id);
    // A row of a group, hidden as a whole.
    QWidget* addRow(Group& group);
    // The element's caption beside (or above) its control.
    QLabel* addCaption(QWidget* row, pargen::Id id);
    // "caption ... control", the control right-aligned at its English width.
    QWidget* besideRow(Group& group, pargen::Id id, int width);
    // The label above the control, which takes the row's width.
    QWidget* aboveRow(Group& group, pargen::Id id);
    // A check box captioned by its element.
    QWidget* checkRow(Group& group, pargen::Id id);
    // The four octets starting at `first`, added to `rows` below the row's caption.
    void octetRow(QWidget* row, QBoxLayout* rows, pargen::Id first);
    // A masked pass phrase with the eye that shows it.
    QWidget* passphraseRow(Group& group, pargen::Id id, PictureButton*& eye);

    void buildGroup(Group& group, const char* name);
    void buildModeGroup();
    void buildNetworkRows();
    void buildBacnetIpRows();
    void buildMstpGroup();
    void buildSnmpRows();
    void buildSnmpV3Rows();
    void buildButtons();

    void showSettings(const CommunicationSettings& record);
    void setExpanded(Group& group, bool expanded);
    void trackChanges();
    // The caption of an element, from the catalogue or fixed.
    QString caption(pargen::Id id) const;
    // As tall as the content and the button row, but no taller than the screen: beyond that the
    // content scrolls.
    void fitToScreen();

    QComboBox* bacnetMode = nullptr;
    QCheckBox* longDescriptionsMstp = nullptr; // the second box of the one stored flag
    QCheckBox* v3 = nullptr;
    QComboBox* securityLevel = nullptr;
    PictureButton* showAuthPassphrase = nullptr;
    PictureButton* showPrivPassphrase = nullptr;
    std::array<QLineEdit*, 12> octets_{}; // address, mask, gateway: "." moves along them
    std::vector<QLabel*> octetDots_;
    QLabel* versionsLabel_ = nullptr;

    // Rows shown by mode, SNMP version and security level.
    std::vector<QWidget*> ipOnlyRows_, v3Rows_, authRows_, privRows_;

    PictureButton* okButton = nullptr;
    PictureButton* cancelButton = nullptr;
    QWidget* bottom_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* content_ = nullptr;
    int availableHeight_ = 0;

    AppState& state_;
    Prompter& prompter_;
    HeaderLabels header_;
    // Captions relabelled by retranslate: an element's, or `entry` in its place.
    struct Caption {
        QWidget* control; // a QLabel or a QCheckBox
        pargen::Id id;
        std::optional<TextId> entry; // in place of the element's
    };
    std::vector<Caption> captions_;
};

} // namespace lintara
