/*
 * Edits the record of BACnet and SNMP parameters kept in ParGenFile. Data runs from readParGen
 * through loadRecord into the controls, and on OK back through controlsRecord and Controllo_Dati
 * to writeParGen. The fields sit in four collapsible boxes, and RePosition_Objects works out
 * afresh which rows show and where each box lies whenever the mode, SNMP version 3, the security
 * level, the language or a box's state changes. Is_Change records edits since the last load, so
 * that Cancel can ask before dropping them.
 */
#include "ui/UParGen.h"

#include "shell/AppState.h"
#include "ui/PictureButton.h"
#include "ui/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace lintara {

namespace {

constexpr int kClientWidth = 312;
constexpr int kBoxLeft = 8;
constexpr int kBoxWidth = 296;
// Leaves room for the collapse and expand buttons, which end 21 pixels below the top of the box.
constexpr int kCollapsedHeight = 26;
constexpr int kShowPassPhraseEntry = 1003; // tooltip of the buttons that unmask a pass phrase

// The result is in the parent's coordinates: for a box it is a position in the dialog, for a
// control a position inside its box. RePosition_Objects relies on both.
int bottomOf(const QWidget* w) { return w->y() + w->height(); }

// A maxLength of 0 keeps Qt's own limit.
QLineEdit* makeEdit(QWidget* parent, int left, int top, int width, int maxLength = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, width, 21);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

// Items keep the order given, since the record stores the index of the choice and not its text.
// Reordering a list would change the meaning of files already saved.
QComboBox* makeList(QWidget* parent, int left, int top, int width,
                    std::initializer_list<const char*> items) {
    auto* list = new QComboBox(parent);
    list->setGeometry(left, top, width, 22);
    for (const char* item : items) list->addItem(QString::fromLatin1(item));
    return list;
}

// A braced list cannot deduce N, so the overload above serves literal lists and this one the
// shared arrays.
template <std::size_t N>
QComboBox* makeList(QWidget* parent, int left, int top, int width,
                    const std::array<const char*, N>& items) {
    auto* list = new QComboBox(parent);
    list->setGeometry(left, top, width, 22);
    for (const char* item : items) list->addItem(QString::fromLatin1(item));
    return list;
}

QCheckBox* makeCheck(QWidget* parent, int left, int top, int width) {
    auto* box = new QCheckBox(parent);
    box->setGeometry(left, top, width, 17);
    return box;
}

std::string textOf(const QLineEdit* edit) { return fromQ(edit->text()); }

} // namespace

TFParGen::TFParGen(AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("FParGen"));
    applyWindowStyle(this);
    // These are the measures for BACnet/IP with all boxes open and SNMP version 3 off;
    // RePosition_Objects sets the final height.
    setFixedDialogFrame(this, kClientWidth, 786);
    // Titles sit on the frame line, as the classic group boxes draw them.
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid rgb(192, 192, 192); border-radius: 3px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 8px; padding: 0px 2px; }"));
    header_ = makeHeaderPanel(this, toQ(std::string(state_.product->code)));

    // An entry of -1 marks a label with fixed text, which Set_Lang leaves alone. Labels that never
    // change visibility on their own need no member, as labels_ keeps the pointer for relabelling.
    auto label = [this](QWidget* parent, int left, int top, int entry,
                        const char* fixed = nullptr) {
        QLabel* l = makeLabel(parent, left, top, fixed ? QString::fromLatin1(fixed) : QString());
        labels_.push_back({l, entry});
        return l;
    };
    // The click handlers keep a reference to g, so it must be a member of the dialog and not a
    // local. The top of 70 is provisional for the boxes further down.
    auto group = [this](Group& g, int height) {
        g.box = new QGroupBox(this);
        g.box->setGeometry(kBoxLeft, 70, kBoxWidth, height);
        g.height = height;
        g.collapse = new PictureButton(g.box, Glyph::Collapse, kSkyBlue);
        g.expand = new PictureButton(g.box, Glyph::Expand, kSkyBlue);
        for (PictureButton* b : {g.collapse, g.expand}) {
            b->setGeometry(280, 10, 11, 11);
            // Keeps the small buttons out of the tab order and leaves the focus in the field being
            // edited.
            b->setFocusPolicy(Qt::NoFocus);
        }
        g.expand->hide();
        connect(g.collapse, &QAbstractButton::clicked, this, [this, &g] { setExpanded(g, false); });
        connect(g.expand, &QAbstractButton::clicked, this, [this, &g] { setExpanded(g, true); });
    };

    // BACnet type.
    group(GB_BACnet_Type, 58);
    L_BACnet_Type_Type = label(GB_BACnet_Type.box, 16, 24, 141);
    CB_BACnet_Type = makeList(GB_BACnet_Type.box, 82, 21, 192, {"BACnet/IP", "BACnet MS/TP"});

    // BACnet serial, stacked under the type box in MS/TP mode.
    group(GB_BACnet_Serial, 350);
    QGroupBox* serial = GB_BACnet_Serial.box;
    L_BACnet_Serial_Baud = label(serial, 16, 24, 136);
    CB_BACnet_Ser_Baud = makeList(serial, 82, 21, 192, kBaudRates);
    // Preselects the last rate until loadRecord sets the stored one.
    CB_BACnet_Ser_Baud->setCurrentIndex(static_cast<int>(kBaudRates.size()) - 1);
    label(serial, 16, 58, 137);
    CB_BACnet_Ser_Parity = makeList(serial, 82, 55, 192, kParities);
    label(serial, 16, 92, 139);
    E_BACnet_Ser_Name_Station = makeEdit(serial, 16, 111, 258, 15);
    label(serial, 16, 148, 138);
    E_BACnet_Ser_ID = makeEdit(serial, 148, 145, 126);
    label(serial, 16, 182, 1051);
    E_BACnet_Ser_MaxMaster = makeEdit(serial, 148, 179, 126);
    label(serial, 16, 216, 1052);
    E_BACnet_Ser_MaxInfoFrames = makeEdit(serial, 148, 213, 126);
    label(serial, 16, 250, 1049);
    E_BACnet_Ser_Dev_Ide = makeEdit(serial, 148, 247, 126);
    label(serial, 16, 284, 1055);
    E_BACnet_Ser_Network = makeEdit(serial, 148, 281, 126);
    CB_BACnet_MSTP_Desc_Limit = makeCheck(serial, 16, 318, 257);

    // BACnet/IP, or the Ethernet address alone in MS/TP mode.
    group(GB_BACnet, 413);
    QGroupBox* ip = GB_BACnet.box;
    // Fields are 60 wide and 66 apart. The first ends at 76, and its dot is placed at 82 - 5 = 77,
    // inside the gap.
    const int octetLeft[4] = {16, 82, 148, 214};
    auto octetRow = [&](std::array<QLineEdit*, 4>& row, int top) {
        for (int i = 0; i < 4; ++i) {
            row[i] = makeEdit(ip, octetLeft[i], top, 60);
            // Lets eventFilter catch the "." key in the octets.
            row[i]->installEventFilter(this);
            if (i > 0) octetDots_.push_back(makeLabel(ip, octetLeft[i] - 5, top + 4, QStringLiteral(".")));
        }
    };
    L_BACnet_IP = label(ip, 16, 24, 129);
    octetRow(E_IP, 43);
    label(ip, 16, 79, 130);
    octetRow(E_SM, 98);
    CB_EN_GAT = makeCheck(ip, 16, 134, 97);
    octetRow(E_GAT, 154);
    L_BACnet_Port = label(ip, 16, 191, 132);
    E_PORT = makeEdit(ip, 82, 188, 192);
    L_BACnet_Dev_Name = label(ip, 16, 223, 133);
    E_BACnet_Name_Station = makeEdit(ip, 16, 242, 258, 15);
    L_BACnet_Dev_Ident = label(ip, 16, 279, 134);
    E_BACnet_Dev_Ide = makeEdit(ip, 148, 276, 126);
    CB_BACnet_IP_Desc_Limit = makeCheck(ip, 16, 313, 257);
    CB_BACnet_IP_EN_BBMD = makeCheck(ip, 16, 347, 257);
    CB_BACnet_IP_EN_FDR = makeCheck(ip, 16, 381, 257);

    // SNMP agent.
    group(GB_SNMP, 179);
    QGroupBox* snmp = GB_SNMP.box;
    L_SNMP_Name_of_Station = label(snmp, 16, 24, -1, "SNMP Name of Station");
    E_SNMP_Name_of_Station = makeEdit(snmp, 16, 43, 258, 15);
    label(snmp, 16, 80, -1, "Contact");
    E_SNMP_Contact = makeEdit(snmp, 82, 77, 192, 16);
    label(snmp, 16, 114, -1, "Location");
    E_SNMP_Location = makeEdit(snmp, 82, 111, 192, 16);
    label(snmp, 16, 148, 1933);
    // The three boxes stand at 82, 148 and 214. Index 2 is version 3, which decides whether the
    // user and security rows show.
    for (int i = 0; i < 3; ++i) CB_PROFI_SNMP_Ver[i] = makeCheck(snmp, 82 + 66 * i, 147, 60);
    L_PROFI_SNMP_User = label(snmp, 16, 182, 1937);
    E_PROFI_SNMP_User = makeEdit(snmp, 82, 179, 192, 19);
    L_PROFI_SNMP_Secure_Lev = label(snmp, 16, 216, 1938);
    CB_PROFI_SNMP_Secure_Lev = makeList(snmp, 148, 213, 126, kSecurityLevels);
    L_PROFI_SNMP_Auth_Pass = label(snmp, 16, 250, 1939);
    E_PROFI_SNMP_Auth_Pass = makeEdit(snmp, 82, 247, 192, 15);
    Btn_Show_Auth_Pass = new PictureButton(snmp, Glyph::Eye, kSkyBlue);
    Btn_Show_Auth_Pass->setGeometry(277, 249, 16, 16);
    L_PROFI_SNMP_Auth_Mode = label(snmp, 16, 284, 1940);
    CB_PROFI_SNMP_Auth_Mode = makeList(snmp, 148, 281, 126, kAuthModes);
    L_PROFI_SNMP_Priv_Pass = label(snmp, 16, 318, 1941);
    E_PROFI_SNMP_Priv_Pass = makeEdit(snmp, 82, 315, 192, 15);
    Btn_Show_Priv_Pass = new PictureButton(snmp, Glyph::Eye, kSkyBlue);
    Btn_Show_Priv_Pass->setGeometry(277, 317, 16, 16);
    L_PROFI_SNMP_Priv_Mode = label(snmp, 16, 352, 1942);
    CB_PROFI_SNMP_Priv_Mode = makeList(snmp, 148, 349, 126, kPrivModes);
    // Pass phrases are masked; the eye shows them while it is pressed in.
    for (auto [edit, button] : {std::pair{E_PROFI_SNMP_Auth_Pass, Btn_Show_Auth_Pass},
                                std::pair{E_PROFI_SNMP_Priv_Pass, Btn_Show_Priv_Pass}}) {
        edit->setEchoMode(QLineEdit::Password);
        button->setCheckable(true);
        // The init capture is needed because a structured binding cannot be captured directly in
        // C++17. With edit as context object, the connection ends when the field is destroyed.
        connect(button, &QAbstractButton::toggled, edit, [edit = edit](bool shown) {
            edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        });
    }

    Btn_OK = new PictureButton(this, Glyph::None, kHotYellow);
    Btn_Cancel = new PictureButton(this, Glyph::None, kHotYellow);
    Btn_OK->setGeometry(74, 745, 112, 28);
    Btn_Cancel->setGeometry(192, 745, 112, 28);
    connect(Btn_OK, &QAbstractButton::clicked, this, &TFParGen::Btn_OK_Click);
    connect(Btn_Cancel, &QAbstractButton::clicked, this, &TFParGen::Btn_Cancel_Click);

    // The boxes were created in stacking order of MS/TP mode; tab through them top to bottom.
    GB_BACnet_Serial.box->raise();
    setTabOrder(CB_BACnet_Type, CB_BACnet_Ser_Baud);
    setTabOrder(CB_BACnet_MSTP_Desc_Limit, E_IP[0]);
    setTabOrder(CB_BACnet_IP_EN_FDR, E_SNMP_Name_of_Station);

    // Has to follow the creation of the controls, because it connects only those that exist when
    // it runs.
    trackChanges();
    Set_Lang(); // lays the dialog out too
    Is_Change = false;
}

void TFParGen::trackChanges() {
    // Setting a control from code raises the same signals as typing, so loading sets this flag
    // too. It is not cleared when a user types the old value back.
    const auto changed = [this] { Is_Change = true; };
    // The search also reaches into the group boxes, so a new field is tracked without being named
    // here.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QComboBox* list : findChildren<QComboBox*>())
        connect(list, &QComboBox::currentIndexChanged, this, changed);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, changed);
    // Switching the mode, SNMP version 3 or the security level shows and hides rows at once.
    connect(CB_BACnet_Type, &QComboBox::currentIndexChanged, this, &TFParGen::RePosition_Objects);
    // The level decides which pass phrase rows are visible, so the layout follows at once.
    connect(CB_PROFI_SNMP_Secure_Lev, &QComboBox::currentIndexChanged, this,
            &TFParGen::RePosition_Objects);
    connect(CB_PROFI_SNMP_Ver[2], &QCheckBox::toggled, this, &TFParGen::RePosition_Objects);
}

void TFParGen::Set_Lang() {
    auto t = [this](int entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(123));
    setLabelText(header_.L_SW_Desc, t(124));
    GB_BACnet_Type.box->setTitle(t(140));
    GB_BACnet.box->setTitle(t(128));
    GB_BACnet_Serial.box->setTitle(t(135));
    GB_SNMP.box->setTitle(QStringLiteral(" SNMP "));
    // Entries below 0 belong to labels with fixed text, such as "Contact".
    for (const Labelled& l : labels_)
        if (l.entry >= 0) setLabelText(l.label, t(l.entry));
    CB_EN_GAT->setText(t(131));
    CB_BACnet_IP_Desc_Limit->setText(t(1152));
    CB_BACnet_IP_EN_BBMD->setText(t(1920));
    CB_BACnet_IP_EN_FDR->setText(t(1921));
    CB_BACnet_MSTP_Desc_Limit->setText(t(1153));
    for (int i = 0; i < 3; ++i) CB_PROFI_SNMP_Ver[i]->setText(t(1934 + i));
    for (Group* g : {&GB_BACnet_Type, &GB_BACnet, &GB_BACnet_Serial, &GB_SNMP}) {
        g->collapse->setToolTip(t(204));
        g->expand->setToolTip(t(205));
    }
    Btn_Show_Auth_Pass->setToolTip(t(kShowPassPhraseEntry));
    Btn_Show_Priv_Pass->setToolTip(t(kShowPassPhraseEntry));
    Btn_OK->setText(t(125));
    Btn_Cancel->setText(t(126));
    // The Ethernet box got the BACnet/IP title above, whatever the mode; this call puts the MS/TP
    // title back where it applies.
    RePosition_Objects(); // the " Ethernet Update " title of MS/TP mode
}

// Works from top to bottom, because each box starts below the one before it. Visibility is settled
// first and heights are then taken from the lowest visible control. Hidden controls keep their
// geometry, so the sums also hold for a collapsed box.
void TFParGen::RePosition_Objects() {
    const bool mstp = CB_BACnet_Type->currentIndex() == 1;

    // Content of a collapsed box is hidden whole, so the keyboard cannot reach it.
    for (Group* g : {&GB_BACnet_Type, &GB_BACnet, &GB_BACnet_Serial, &GB_SNMP})
        for (QWidget* w : g->box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != g->collapse && w != g->expand) w->setVisible(g->expanded);
    // A row needs both conditions: its box is open and the mode uses it.
    auto showRow = [](const Group& g, std::initializer_list<QWidget*> row, bool shown) {
        for (QWidget* w : row) w->setVisible(g.expanded && shown);
    };

    auto place = [](Group& g, int top, int expandedHeight) {
        g.box->setGeometry(kBoxLeft, top, kBoxWidth,
                           g.expanded ? expandedHeight : kCollapsedHeight);
        // The serial box may have been hidden by an earlier pass in BACnet/IP mode, so placing a
        // box also shows it.
        g.box->show();
    };

    place(GB_BACnet_Type, 70, GB_BACnet_Type.height);
    // With the type box at its initial 58 pixels the next box starts at 70 + 58 + 6 = 134; with
    // the type box collapsed it starts at 70 + 26 + 6 = 102.
    const int belowType = bottomOf(GB_BACnet_Type.box) + 6;

    showRow(GB_BACnet,
            {L_BACnet_Port, E_PORT, L_BACnet_Dev_Name, E_BACnet_Name_Station, L_BACnet_Dev_Ident,
             E_BACnet_Dev_Ide, CB_BACnet_IP_Desc_Limit, CB_BACnet_IP_EN_BBMD, CB_BACnet_IP_EN_FDR},
            !mstp);
    if (!mstp) {
        GB_BACnet.box->setTitle(toQ(state_.text(128)));
        // The last check box ends at 381 + 17 = 398, which gives a height of 413. The serial box
        // is only hidden; its values stay in the controls and are still saved.
        place(GB_BACnet, belowType, bottomOf(CB_BACnet_IP_EN_FDR) + 15);
        GB_BACnet_Serial.box->hide();
    } else {
        place(GB_BACnet_Serial, belowType, bottomOf(CB_BACnet_MSTP_Desc_Limit) + 15);
        GB_BACnet.box->setTitle(toQ(state_.text(127)));
        // Only the address, mask and gateway rows remain here, so the box shrinks to 154 + 21 + 15
        // = 190 pixels and moves under the serial box.
        place(GB_BACnet, bottomOf(GB_BACnet_Serial.box) + 6, bottomOf(E_GAT[0]) + 15);
    }

    const bool v3 = CB_PROFI_SNMP_Ver[2]->isChecked();
    // The index is used as a rank: from 1 on the authentication rows appear, and at 2 the privacy
    // rows as well. Changing the order of kSecurityLevels would therefore break these tests.
    const int level = CB_PROFI_SNMP_Secure_Lev->currentIndex();
    showRow(GB_SNMP, {L_PROFI_SNMP_User, E_PROFI_SNMP_User, L_PROFI_SNMP_Secure_Lev,
                      CB_PROFI_SNMP_Secure_Lev}, v3);
    showRow(GB_SNMP, {L_PROFI_SNMP_Auth_Pass, E_PROFI_SNMP_Auth_Pass, Btn_Show_Auth_Pass,
                      L_PROFI_SNMP_Auth_Mode, CB_PROFI_SNMP_Auth_Mode}, v3 && level >= 1);
    showRow(GB_SNMP, {L_PROFI_SNMP_Priv_Pass, E_PROFI_SNMP_Priv_Pass, Btn_Show_Priv_Pass,
                      L_PROFI_SNMP_Priv_Mode, CB_PROFI_SNMP_Priv_Mode}, v3 && level == 2);
    // The lowest visible control sets the height. Without version 3 that is 147 + 17 + 15 = 179;
    // with it, levels 0, 1 and 2 give 250, 318 and 386.
    const QWidget* lowest = !v3           ? static_cast<QWidget*>(CB_PROFI_SNMP_Ver[2])
                            : level == 0  ? CB_PROFI_SNMP_Secure_Lev
                            : level == 1  ? CB_PROFI_SNMP_Auth_Mode
                                          : CB_PROFI_SNMP_Priv_Mode;
    place(GB_SNMP, bottomOf(GB_BACnet.box) + 6, bottomOf(lowest) + 15);

    // In BACnet/IP mode with the initial heights, SNMP runs from 553 to 732, so the buttons lie at
    // 745 and the dialog is 786 high.
    const int buttonsTop = bottomOf(GB_SNMP.box) + 13;
    Btn_OK->move(74, buttonsTop);
    Btn_Cancel->move(192, buttonsTop);
    setFixedSize(kClientWidth, buttonsTop + 41);
}

// Just one of the two buttons is visible at a time, in the same spot. The state is kept in the
// group, so a box stays collapsed when the dialog is opened again.
void TFParGen::setExpanded(Group& g, bool expanded) {
    g.expanded = expanded;
    g.collapse->setVisible(expanded);
    g.expand->setVisible(!expanded);
    if (expanded && &g == &GB_BACnet_Type) g.height = 57;
    RePosition_Objects();
}

void TFParGen::open() {
    load();
    exec();
}

// Fills the controls whatever the read returned. Only a malformed or unreadable file is reported;
// other outcomes pass without a message.
void TFParGen::load() {
    const ParGenLoad loaded = readParGen(state_.ParGenFile);
    loadRecord(loaded.record);
    // The signals fire only for values that differ from those already shown, so the layout is
    // brought up to date here in any case.
    RePosition_Objects();
    // Has to come after loadRecord, whose writes to the controls have just marked the dialog as
    // changed.
    Is_Change = false;
    if (loaded.load.status == XmlLoadStatus::Malformed ||
        loaded.load.status == XmlLoadStatus::Unreadable)
        prompter_.error(this, toQ(loaded.load.message) +
                                  QStringLiteral("\nThe default values are shown; the file is "
                                                 "replaced only when you press OK."));
}

// Counterpart of controlsRecord: a field added to the record must be handled in both, or OK would
// write its default over the stored value. Fields with a maximum length cut longer text, so a
// stored contact of 20 characters shows, and is later saved, as 16.
void TFParGen::loadRecord(const ParGenRecord& r) {
    for (int i = 0; i < 4; ++i) {
        E_IP[i]->setText(toQ(r.IP[i]));
        E_SM[i]->setText(toQ(r.SM[i]));
        E_GAT[i]->setText(toQ(r.GAT[i]));
    }
    CB_EN_GAT->setChecked(r.EN_GAT);
    E_PORT->setText(toQ(r.PORT));
    E_BACnet_Name_Station->setText(toQ(r.NAME_STA));
    E_BACnet_Dev_Ide->setText(toQ(r.DEV_IDE));
    CB_BACnet_IP_Desc_Limit->setChecked(r.DescLimitIP);
    CB_BACnet_MSTP_Desc_Limit->setChecked(r.DescLimitMSTP);
    CB_BACnet_IP_EN_BBMD->setChecked(r.EN_BBMD);
    CB_BACnet_IP_EN_FDR->setChecked(r.EN_FDR);
    // Index 0 is BACnet/IP and 1 is MS/TP, in the order of the list built in the constructor.
    CB_BACnet_Type->setCurrentIndex(r.BACnetType);
    CB_BACnet_Ser_Baud->setCurrentIndex(r.SerBaudrate);
    CB_BACnet_Ser_Parity->setCurrentIndex(r.SerParity);
    E_BACnet_Ser_ID->setText(toQ(r.SerID));
    E_BACnet_Ser_Name_Station->setText(toQ(r.SerNameSta));
    E_BACnet_Ser_MaxMaster->setText(toQ(r.SerMaxMaster));
    E_BACnet_Ser_MaxInfoFrames->setText(toQ(r.SerMaxInfoFrames));
    E_BACnet_Ser_Dev_Ide->setText(toQ(r.SerDevIde));
    E_BACnet_Ser_Network->setText(toQ(r.SerNetwork));
    E_SNMP_Name_of_Station->setText(toQ(r.SnmpNameOfStation));
    E_SNMP_Contact->setText(toQ(r.SnmpContact));
    E_SNMP_Location->setText(toQ(r.SnmpLocation));
    CB_PROFI_SNMP_Ver[0]->setChecked(r.SnmpVersion1);
    CB_PROFI_SNMP_Ver[1]->setChecked(r.SnmpVersion2);
    CB_PROFI_SNMP_Ver[2]->setChecked(r.SnmpVersion3);
    E_PROFI_SNMP_User->setText(toQ(r.SnmpUser));
    CB_PROFI_SNMP_Secure_Lev->setCurrentIndex(r.SecurityLevel);
    E_PROFI_SNMP_Auth_Pass->setText(toQ(r.AuthPass));
    CB_PROFI_SNMP_Auth_Mode->setCurrentIndex(r.AuthMode);
    E_PROFI_SNMP_Priv_Pass->setText(toQ(r.PrivPass));
    CB_PROFI_SNMP_Priv_Mode->setCurrentIndex(r.PrivMode);
    // Releasing the eye buttons masks the pass phrases again, so one left showing in an earlier
    // use does not stay readable.
    Btn_Show_Auth_Pass->setChecked(false);
    Btn_Show_Priv_Pass->setChecked(false);
}

// Reads hidden and collapsed controls as well, so the serial values survive a save in BACnet/IP
// mode and the version 3 values a save with version 3 off. Nothing is checked here; lists give
// their index, which is -1 when nothing is chosen.
ParGenRecord TFParGen::controlsRecord() const {
    ParGenRecord r;
    for (int i = 0; i < 4; ++i) {
        r.IP[i] = textOf(E_IP[i]);
        r.SM[i] = textOf(E_SM[i]);
        r.GAT[i] = textOf(E_GAT[i]);
    }
    r.EN_GAT = CB_EN_GAT->isChecked();
    r.PORT = textOf(E_PORT);
    r.NAME_STA = textOf(E_BACnet_Name_Station);
    r.DEV_IDE = textOf(E_BACnet_Dev_Ide);
    r.DescLimitIP = CB_BACnet_IP_Desc_Limit->isChecked();
    r.DescLimitMSTP = CB_BACnet_MSTP_Desc_Limit->isChecked();
    r.EN_BBMD = CB_BACnet_IP_EN_BBMD->isChecked();
    r.EN_FDR = CB_BACnet_IP_EN_FDR->isChecked();
    r.BACnetType = CB_BACnet_Type->currentIndex();
    r.SerBaudrate = CB_BACnet_Ser_Baud->currentIndex();
    r.SerParity = CB_BACnet_Ser_Parity->currentIndex();
    r.SerID = textOf(E_BACnet_Ser_ID);
    r.SerNameSta = textOf(E_BACnet_Ser_Name_Station);
    r.SerMaxMaster = textOf(E_BACnet_Ser_MaxMaster);
    r.SerMaxInfoFrames = textOf(E_BACnet_Ser_MaxInfoFrames);
    r.SerDevIde = textOf(E_BACnet_Ser_Dev_Ide);
    r.SerNetwork = textOf(E_BACnet_Ser_Network);
    r.SnmpNameOfStation = textOf(E_SNMP_Name_of_Station);
    r.SnmpContact = textOf(E_SNMP_Contact);
    r.SnmpLocation = textOf(E_SNMP_Location);
    r.SnmpVersion1 = CB_PROFI_SNMP_Ver[0]->isChecked();
    r.SnmpVersion2 = CB_PROFI_SNMP_Ver[1]->isChecked();
    r.SnmpVersion3 = CB_PROFI_SNMP_Ver[2]->isChecked();
    r.SnmpUser = textOf(E_PROFI_SNMP_User);
    r.SecurityLevel = CB_PROFI_SNMP_Secure_Lev->currentIndex();
    r.AuthPass = textOf(E_PROFI_SNMP_Auth_Pass);
    r.AuthMode = CB_PROFI_SNMP_Auth_Mode->currentIndex();
    r.PrivPass = textOf(E_PROFI_SNMP_Priv_Pass);
    r.PrivMode = CB_PROFI_SNMP_Priv_Mode->currentIndex();
    return r;
}

void TFParGen::Btn_OK_Click() {
    // The record is taken once, so what is checked is exactly what is written.
    const ParGenRecord record = controlsRecord();
    // The check returns the text entry of a fault, or nothing when the record is accepted. On a
    // fault the file stays untouched and the dialog open.
    if (const std::optional<int> fault = Controllo_Dati(record)) {
        prompter_.error(this, toQ(state_.text(*fault)));
        return;
    }
    const WriteResult written = writeParGen(state_.ParGenFile, record);
    // A failed write also keeps the dialog open, so the entries are not lost and OK can be pressed
    // again.
    if (!written.ok) {
        prompter_.error(this, toQ(written.message));
        return;
    }
    accept();
}

void TFParGen::Btn_Cancel_Click() {
    // The question appears only after an edit, and any answer but Yes returns to the editor.
    // Nothing has to be undone on leaving, since only OK writes the file.
    if (Is_Change && prompter_.askYesNo(this, toQ(state_.text(267))) != Answer::Yes) return;
    reject();
}

void TFParGen::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the editor: changes would be lost without the question.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFParGen::changeEvent(QEvent* event) {
    // The dialog can be taller than the screen: 786 pixels centred on a height of 768 would start
    // at -9, with the title bar out of reach. On activation it is moved down to the top edge,
    // keeping its x position.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && frameGeometry().top() < 0)
        move(x(), 0);
    QDialog::changeEvent(event);
}

// Sees the events of the twelve octet fields, the only widgets it is installed on. The event type
// is tested before the cast to QKeyEvent.
bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != ".")
        return QDialog::eventFilter(watched, event);
    // "." is never typed into an octet; it moves along the address, mask and gateway fields.
    const std::array<QLineEdit*, 12> chain = {E_IP[0],  E_IP[1],  E_IP[2],  E_IP[3],
                                              E_SM[0],  E_SM[1],  E_SM[2],  E_SM[3],
                                              E_GAT[0], E_GAT[1], E_GAT[2], E_GAT[3]};
    // The loop stops one short of the end, so the last gateway octet has no successor and "." does
    // nothing there. From the last address octet the focus goes on to the first mask octet.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        if (watched != chain[i]) continue;
        QLineEdit* next = chain[i + 1];
        // With the tab reason QLineEdit selects its content, so the next digits replace the old
        // octet.
        if (next->isVisible() && next->isEnabled()) next->setFocus(Qt::TabFocusReason);
        break;
    }
    // Swallows the key even when the focus did not move.
    return true;
}

} // namespace lintara
