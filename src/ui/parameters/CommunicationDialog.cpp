/*
 * Builds, fills and reads back a form of communication settings, driven by one table that ties
 * each control to a member of the settings record. makeControl names a control after its table
 * entry, and showSettings and settingsShown find the entry again by that name to copy values in
 * and out. The mode, SNMP version 3 and the security level decide in relayout which rows are
 * visible, after which fitToScreen sizes the window. load reads the file into the form; onOk
 * checks the record and writes it under a lock.
 */
#include "ui/parameters/CommunicationDialog.h"

#include "core/shell/AppState.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/Prompter.h"

#include <algorithm>
#include <span>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace lintara {

namespace {

using S = CommunicationSettings;

// The width is the least the content asks for. The height is the least the window takes when the
// screen has room for it, so collapsing boxes does not shrink the window below 786.
constexpr QSize kEnglishSize(312, 786);
constexpr int kBoxWidth = 296;   // English width of a group box
constexpr int kBoxMargin = 8;    // left and right of the boxes
constexpr int kBoxGap = 6;       // between boxes
constexpr int kBelowContent = 7; // below the lowest box, inside the scrolled part
constexpr int kRowHeight = 21;   // every row, so that rows keep the classic 34-pixel pitch
constexpr int kRowGap = 13;      // between rows
constexpr int kCaptionGap = 5;   // from a caption to the control below it
constexpr int kFullWidth = 258;  // a control that takes a row alone
constexpr int kCollapsedHeight = 26;
constexpr int kButtonWidth = 112;
// Name of the dynamic property in which makeControl leaves an edit's typing limit. The edit's own
// maxLength cannot serve for this, because showStored may raise it above the limit.
constexpr const char* kTypingLimit = "typingLimit";

// The order is the meaning of S::bacnetMode: index 0 is BACnet/IP and index 1 is MS/TP, which
// relayout tests for.
constexpr std::array<const char*, 2> kBacnetTypes = {"BACnet/IP", "BACnet MS/TP"};

// Where the record keeps each control's value. The octets sit in arrays and are found by their
// element; LongDescriptions is shown by one box per mode.
struct Field {
    pargen::Id id;
    // Becomes the control's object name and is the key by which showSettings and settingsShown
    // find this entry, so it must be unique in the table.
    const char* name;
    // At most one of the three member pointers is set, and it selects the kind of control: flag a
    // check box, index a combo box, text an edit. With none set the entry is an octet, and textOf
    // finds its string by id.
    std::string S::*text = nullptr;
    bool S::*flag = nullptr;
    int S::*index = nullptr;
};

// Built once, on the first call, and shared by later calls. The order matters only among entries
// with the same id: makeControl hands them out from first to last.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = [] {
        std::vector<Field> f;
        // Address, mask and gateway octets, in their elements' order.
        static constexpr const char* octetNames[] = {
            "ipOctet0",      "ipOctet1",      "ipOctet2",      "ipOctet3",
            "maskOctet0",    "maskOctet1",    "maskOctet2",    "maskOctet3",
            "gatewayOctet0", "gatewayOctet1", "gatewayOctet2", "gatewayOctet3"};
        // Counting from Ip1 runs through all three rows: i = 6 gives the third mask octet, named
        // maskOctet2.
        for (int i = 0; i < 12; ++i)
            f.push_back({.id = pargen::octet(pargen::Ip1, i), .name = octetNames[i]});
        // An entry added here takes effect once a build method makes a control for its id; until
        // then the setting is neither shown nor read back.
        const Field named[] = {
            {.id = pargen::GatewayEnabled, .name = "gatewayEnabled", .flag = &S::gatewayEnabled},
            {.id = pargen::UdpPort, .name = "udpPort", .text = &S::udpPort},
            {.id = pargen::DeviceName, .name = "deviceName", .text = &S::deviceName},
            {.id = pargen::DeviceInstance, .name = "deviceInstance", .text = &S::deviceInstance},
            {.id = pargen::LongDescriptions,
             .name = "longDescriptionsIp",
             .flag = &S::longDescriptionsIp},
            {.id = pargen::LongDescriptions,
             .name = "longDescriptionsMstp",
             .flag = &S::longDescriptionsMstp},
            {.id = pargen::BbmdEnabled, .name = "bbmdEnabled", .flag = &S::bbmdEnabled},
            {.id = pargen::ForeignDeviceEnabled,
             .name = "foreignDeviceEnabled",
             .flag = &S::foreignDeviceEnabled},
            {.id = pargen::BacnetType, .name = "bacnetMode", .index = &S::bacnetMode},
            {.id = pargen::MstpBaudRate, .name = "mstpBaudRate", .index = &S::mstpBaudRate},
            {.id = pargen::MstpParity, .name = "mstpParity", .index = &S::mstpParity},
            {.id = pargen::MstpMacAddress, .name = "mstpMacAddress", .text = &S::mstpMacAddress},
            {.id = pargen::MstpDeviceName, .name = "mstpDeviceName", .text = &S::mstpDeviceName},
            {.id = pargen::MstpMaxMaster, .name = "mstpMaxMaster", .text = &S::mstpMaxMaster},
            {.id = pargen::MstpMaxInfoFrames,
             .name = "mstpMaxInfoFrames",
             .text = &S::mstpMaxInfoFrames},
            {.id = pargen::MstpDeviceInstance,
             .name = "mstpDeviceInstance",
             .text = &S::mstpDeviceInstance},
            {.id = pargen::MstpNetworkNumber,
             .name = "mstpNetworkNumber",
             .text = &S::mstpNetworkNumber},
            {.id = pargen::SnmpStationName, .name = "snmpStationName", .text = &S::snmpStationName},
            {.id = pargen::SnmpContact, .name = "snmpContact", .text = &S::snmpContact},
            {.id = pargen::SnmpLocation, .name = "snmpLocation", .text = &S::snmpLocation},
            {.id = pargen::SnmpV1, .name = "snmpVersion0", .flag = &S::snmpV1},
            {.id = pargen::SnmpV2c, .name = "snmpVersion1", .flag = &S::snmpV2c},
            {.id = pargen::SnmpV3, .name = "snmpVersion2", .flag = &S::snmpV3},
            {.id = pargen::SnmpUser, .name = "snmpUser", .text = &S::snmpUser},
            {.id = pargen::SnmpSecurityLevel, .name = "securityLevel", .index = &S::securityLevel},
            {.id = pargen::SnmpAuthPassphrase,
             .name = "authPassphrase",
             .text = &S::authPassphrase},
            {.id = pargen::SnmpAuthMode, .name = "authMode", .index = &S::authMode},
            {.id = pargen::SnmpPrivPassphrase,
             .name = "privPassphrase",
             .text = &S::privPassphrase},
            {.id = pargen::SnmpPrivMode, .name = "privMode", .index = &S::privMode},
        };
        f.insert(f.end(), std::begin(named), std::end(named));
        return f;
    }();
    return table;
}

// The record's text of a text field: a member, or an octet of its row.
std::string& textOf(S& r, const Field& f) {
    // An ordinary text field has its own member; what follows is reached only by octets.
    if (f.text) return r.*f.text;
    // Position of the octet within its row, counted from the row's first id. The third mask octet
    // is two ids after Mask1 and so gives element 2 of subnetMask.
    const auto inRow = [&f](pargen::Id first) {
        return static_cast<std::size_t>(f.id) - static_cast<std::size_t>(first);
    };
    // The tests rely on the ids rising from address to mask to gateway. An id above Mask4 is taken
    // for a gateway octet without a further check, so only octets may get this far.
    if (f.id <= pargen::Ip4) return r.ipAddress[inRow(pargen::Ip1)];
    if (f.id <= pargen::Mask4) return r.subnetMask[inRow(pargen::Mask1)];
    return r.gateway[inRow(pargen::Gateway1)];
}

// A stored value is shown whole, even when longer than the edit's typing limit: text the user
// does not touch is written back as it was.
void showStored(QLineEdit* edit, const std::string& text) {
    const QString value = toQ(text);
    const int limit = edit->property(kTypingLimit).toInt();
    // The limit must be raised before setText, which would otherwise cut the value. With a limit
    // of 20, a stored text of 25 characters sets 25, and a later one of 5 characters sets 20
    // again. A limit of 0 means none was set, and the edit keeps Qt's default.
    if (limit > 0) edit->setMaxLength(std::max(limit, static_cast<int>(value.size())));
    edit->setText(value);
}

// OK and Cancel: the classic 112 × 28, wider when the caption needs it.
class DialogButton : public PictureButton {
public:
    explicit DialogButton(QWidget* parent) : PictureButton(parent, Glyph::None, kHotYellow) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // A caption 90 pixels wide gives max(112, 106) = 112; one 120 pixels wide gives 136. The
        // 16 leaves 8 pixels on either side.
        return {std::max(kButtonWidth, fontMetrics().horizontalAdvance(text()) + 16), 28};
    }
};

// A caption is never narrower than its text, whatever the rounding of the font's metrics.
void setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 1);
}

// Returns the control it was given, so that the call can stand inside an addWidget call.
QWidget* fixedWidth(QWidget* control, int width) {
    control->setFixedWidth(width);
    return control;
}

} // namespace

// The order of the steps matters. The boxes must exist before rows go into them, the rows before
// trackChanges connects their controls, and everything before retranslate, which touches each
// caption and button. Both state and prompter are kept for the dialog's life and must outlive it.
CommunicationDialog::CommunicationDialog(AppState& state, Prompter& prompter, QWidget* parent)
    : Dialog(parent), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("CommunicationDialog"));
    applyWindowStyle(this);
    setDialogFrame(this);
    // Titles sit on the frame line, as the classic group boxes draw them.
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid rgb(192, 192, 192); border-radius: 3px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 8px; padding: 0px 2px; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Header and boxes scroll together when the screen is too low for them; OK and Cancel stay
    // in the bottom panel below the scrolled part.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("scrollArea"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    // Made without a parent; scrollArea_ takes ownership in setWidget below.
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("content"));
    // The scrolled part keeps the window's colour; on its own it would take the style's.
    content_->setPalette(palette());
    content_->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = makeHeaderPanel(content_, toQ(std::string(state_.product->code)));
    header_.panel->setFixedHeight(kHeaderHeight);
    auto* headerRows = new QVBoxLayout(header_.panel);
    headerRows->setContentsMargins(16, 8, 16, 6);
    headerRows->setSpacing(0);
    headerRows->addWidget(header_.productCode);
    headerRows->addStretch();
    headerRows->addWidget(header_.title);
    column->addWidget(header_.panel);
    auto* boxes = new QVBoxLayout;
    boxes->setContentsMargins(kBoxMargin, 1, kBoxMargin, kBelowContent);
    boxes->setSpacing(kBoxGap);
    column->addLayout(boxes);
    column->addStretch();
    scrollArea_->setWidget(content_);
    outer->addWidget(scrollArea_, 1);

    buildGroup(modeGroup, "modeGroup");
    buildGroup(mstpGroup, "mstpGroup");
    buildGroup(ipGroup, "ipGroup");
    buildGroup(snmpGroup, "snmpGroup");
    // This sets the order on the screen, with the MS/TP box above the IP box. It is independent of
    // the order in which the boxes are filled below.
    for (Group* g : {&modeGroup, &mstpGroup, &ipGroup, &snmpGroup}) boxes->addWidget(g->box);
    buildModeGroup();
    buildNetworkRows();
    // Must run before buildMstpGroup: both make a control for LongDescriptions, and makeControl
    // gives the first one the IP entry of the table and the second one the MS/TP entry.
    buildBacnetIpRows();
    buildMstpGroup();
    buildSnmpRows();
    buildSnmpV3Rows();
    buildButtons();
    outer->addWidget(bottom_);

    // A field reached by the keyboard is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The new focus widget is null when focus leaves the application. OK and Cancel are
        // outside content_, so reaching them does not scroll.
        if (now && content_->isAncestorOf(now)) scrollArea_->ensureWidgetVisible(now);
    });
    // Comes after the build methods, because it walks bound_ and uses bacnetMode, securityLevel
    // and v3, which they set.
    trackChanges();
    retranslate(); // lays the dialog out too
    changed = false;
}

// Makes an empty box with a layout for its rows and the two buttons that fold it. Both buttons
// share one place, and just one of them is visible at a time; the box starts expanded, so the
// expand button is hidden here.
void CommunicationDialog::buildGroup(Group& g, const char* name) {
    g.box = new QGroupBox(content_);
    g.box->setObjectName(QLatin1String(name));
    g.box->setMinimumWidth(kBoxWidth);
    g.rows = new QVBoxLayout(g.box);
    // With the box's own frame and title margins, the first row starts 21 pixels from its top.
    g.rows->setContentsMargins(15, 14, 21, 14);
    g.rows->setSpacing(kRowGap);
    g.collapse = new PictureButton(g.box, Glyph::Collapse, kSkyBlue);
    g.expand = new PictureButton(g.box, Glyph::Expand, kSkyBlue);
    g.collapse->setObjectName(QLatin1String(name) + QStringLiteral("Collapse"));
    g.expand->setObjectName(QLatin1String(name) + QStringLiteral("Expand"));
    for (PictureButton* b : {g.collapse, g.expand}) {
        b->resize(11, 11);
        // The folding buttons stay out of the Tab order, and clicking one does not take the focus
        // from a field.
        b->setFocusPolicy(Qt::NoFocus);
    }
    g.expand->hide();
    // The buttons keep to the box's top right corner, outside its rows.
    g.box->installEventFilter(this);
    // The lambda holds a reference to the group, so g must live as long as the connection; the
    // groups passed in are members of the dialog.
    connect(g.collapse, &QAbstractButton::clicked, this, [this, &g] { setExpanded(g, false); });
    connect(g.expand, &QAbstractButton::clicked, this, [this, &g] { setExpanded(g, true); });
}

// Makes the control for an element, of the type its kind calls for, names it after its table entry
// and records it in bound_. The control has no parent yet: the caller must place it in a row,
// which then owns it.
QWidget* CommunicationDialog::makeControl(pargen::Id id) {
    const std::vector<Field>& table = fields();
    // The next field of this element without a control: LongDescriptions has one box per mode.
    std::size_t place = 0;
    // An entry counts as taken when a bound control already bears its name. For LongDescriptions
    // the first call stops at longDescriptionsIp and the second, finding that name in use, at
    // longDescriptionsMstp.
    for (; place < table.size(); ++place)
        if (table[place].id == id &&
            std::none_of(bound_.begin(), bound_.end(), [&](const Bound& b) {
                return b.control->objectName() == QLatin1String(table[place].name);
            }))
            break;
    const pargen::Element& e = pargen::element(id);
    QWidget* control = nullptr;
    switch (e.kind) {
    case pargen::Kind::Text: {
        auto* edit = new QLineEdit;
        if (e.typingLimit > 0) edit->setMaxLength(static_cast<int>(e.typingLimit));
        // Stored even when it is 0, so that showStored can tell an unlimited edit from a limited
        // one.
        edit->setProperty(kTypingLimit, static_cast<int>(e.typingLimit));
        control = edit;
        break;
    }
    case pargen::Kind::Flag:
        control = new QCheckBox;
        break;
    case pargen::Kind::Index:
    case pargen::Kind::Choice: {
        auto* list = new QComboBox;
        // An element that brings no items of its own gets the two BACnet types, so any further
        // element without items would show them as well.
        const std::span<const char* const> items =
            e.itemCount != 0 ? pargen::items(id) : std::span<const char* const>(kBacnetTypes);
        for (const char* item : items) list->addItem(QString::fromLatin1(item));
        control = list;
        break;
    }
    }
    // Check boxes are 17 pixels high, edits 21 and lists 22. Rows with a strut still reserve 21
    // pixels for the lower check boxes.
    control->setFixedHeight(e.kind == pargen::Kind::Flag   ? 17
                            : e.kind == pargen::Kind::Text ? kRowHeight
                                                           : kRowHeight + 1);
    // at() throws when the element has no table entry left, for instance on a second call for an
    // element that has only one. Without a name from the table, showSettings could not find the
    // control's member.
    control->setObjectName(QLatin1String(table.at(place).name));
    bound_.push_back({id, control});
    return control;
}

template <typename T>
T* CommunicationDialog::control(pargen::Id id) const {
    // Returns the first control bound to the id, which for LongDescriptions is the box of the IP
    // mode. The cast is unchecked, so T must match the element's kind. The result is null until
    // makeControl has run for the id.
    for (const Bound& b : bound_)
        if (b.id == id) return static_cast<T*>(b.control);
    return nullptr;
}

// Every row is a widget of its own, because relayout hides and shows whole rows as direct items of
// the group's layout.
QWidget* CommunicationDialog::addRow(Group& g) {
    auto* row = new QWidget(g.box);
    g.rows->addWidget(row);
    return row;
}

QLabel* CommunicationDialog::addCaption(QWidget* row, pargen::Id id) {
    QLabel* label = makeLabel(row);
    // An empty third member means that the text comes from the element itself; retranslate fills
    // it in, and the label stays blank until then.
    captions_.push_back({label, id, std::nullopt});
    return label;
}

// A row with the caption at the left and a control of the given width at the right edge; the
// stretch between them takes up the spare room.
QWidget* CommunicationDialog::besideRow(Group& g, pargen::Id id, int width) {
    QWidget* row = addRow(g);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kBoxGap);
    // Keeps the row at least 21 pixels high whatever it holds. With the gap of 13 this makes the
    // pitch of 34.
    line->addStrut(kRowHeight);
    line->addWidget(addCaption(row, id));
    line->addStretch();
    QWidget* field = makeControl(id);
    field->setParent(row);
    line->addWidget(fixedWidth(field, width));
    return row;
}

// A row with the caption over the control. The width is only a minimum here, so the control grows
// with a box that a long caption has widened.
QWidget* CommunicationDialog::aboveRow(Group& g, pargen::Id id) {
    QWidget* row = addRow(g);
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(kCaptionGap);
    lines->addWidget(addCaption(row, id));
    QWidget* field = makeControl(id);
    field->setParent(row);
    field->setMinimumWidth(kFullWidth);
    lines->addWidget(field);
    return row;
}

// A check box carries its own caption, so the box itself goes into captions_. That entry is the
// last one when this method returns, which buildMstpGroup relies on.
QWidget* CommunicationDialog::checkRow(Group& g, pargen::Id id) {
    QWidget* row = addRow(g);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStrut(kRowHeight);
    auto* box = static_cast<QCheckBox*>(makeControl(id));
    box->setParent(row);
    captions_.push_back({box, id, std::nullopt});
    line->addWidget(box);
    return row;
}

// Adds four edits with dots between them to the given layout. The edits belong to the row, which
// also holds the caption or check box above them.
void CommunicationDialog::octetRow(QWidget* row, QBoxLayout* rows, pargen::Id first) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            QLabel* dot = makeLabel(row);
            dot->setText(QStringLiteral("."));
            dot->setAlignment(Qt::AlignCenter);
            dot->setFixedWidth(kBoxGap);
            octetDots_.push_back(dot);
            line->addWidget(dot);
        }
        auto* edit = static_cast<QLineEdit*>(makeControl(pargen::octet(first, i)));
        edit->setParent(row);
        edit->setFixedWidth(60);
        // Lets eventFilter catch the "." key before the edit sees it.
        edit->installEventFilter(this);
        // The index counts through all three rows: address 0 to 3, mask 4 to 7, gateway 8 to 11.
        // eventFilter moves to the next field by this order.
        octets_[static_cast<std::size_t>(pargen::octet(first, i) - pargen::Ip1)] = edit;
        line->addWidget(edit);
    }
    line->addStretch();
    rows->addLayout(line);
}

// A caption-beside-control row with an eye button added at the end. The new button is handed back
// through eye.
QWidget* CommunicationDialog::passphraseRow(Group& g, pargen::Id id, PictureButton*& eye) {
    // The edit gives up room for the eye and the gap before it: 192 - 16 - 6 = 170, so edit, gap
    // and eye end up as wide as the other 192-pixel controls.
    QWidget* row = besideRow(g, id, 192 - 16 - kBoxGap);
    auto* edit = control<QLineEdit>(id);
    eye = new PictureButton(row, Glyph::Eye, kSkyBlue);
    eye->setFixedSize(16, 16);
    static_cast<QHBoxLayout*>(row->layout())->addWidget(eye);
    // Pass phrases are masked; the eye shows them while it is pressed in.
    edit->setEchoMode(QLineEdit::Password);
    // A checkable button stays down until the next click, and toggled reports both changes.
    // showSettings unchecks it, which masks the text again.
    eye->setCheckable(true);
    connect(eye, &QAbstractButton::toggled, edit, [edit](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    return row;
}

void CommunicationDialog::buildModeGroup() {
    besideRow(modeGroup, pargen::BacnetType, 192);
    bacnetMode = control<QComboBox>(pargen::BacnetType);
}

// Address, mask and gateway: the Ethernet side, shown in both modes.
void CommunicationDialog::buildNetworkRows() {
    for (const pargen::Id first : {pargen::Ip1, pargen::Mask1, pargen::Gateway1}) {
        QWidget* row = addRow(ipGroup);
        auto* lines = new QVBoxLayout(row);
        // A little more room below the octets, as the classic form had.
        lines->setContentsMargins(0, 0, 0, 2);
        lines->setSpacing(first == pargen::Gateway1 ? 3 : kCaptionGap);
        // The gateway has a check box where the other two rows have a caption. The box is two
        // pixels closer to its octets: 3 instead of 5.
        if (first == pargen::Gateway1) {
            auto* enabled = static_cast<QCheckBox*>(makeControl(pargen::GatewayEnabled));
            enabled->setParent(row);
            captions_.push_back({enabled, pargen::GatewayEnabled, std::nullopt});
            lines->addWidget(enabled, 0, Qt::AlignLeft);
        } else {
            lines->addWidget(addCaption(row, first));
        }
        octetRow(row, lines, first);
    }
}

void CommunicationDialog::buildBacnetIpRows() {
    // A braced list is evaluated from left to right, so the rows come out on the screen in the
    // order written. relayout hides the listed rows in MS/TP mode, while the address rows above
    // them stay.
    ipOnlyRows_ = {besideRow(ipGroup, pargen::UdpPort, 192),
                   aboveRow(ipGroup, pargen::DeviceName),
                   besideRow(ipGroup, pargen::DeviceInstance, 126),
                   checkRow(ipGroup, pargen::LongDescriptions),
                   checkRow(ipGroup, pargen::BbmdEnabled),
                   checkRow(ipGroup, pargen::ForeignDeviceEnabled)};
}

void CommunicationDialog::buildMstpGroup() {
    besideRow(mstpGroup, pargen::MstpBaudRate, 192);
    // Preselects the last baud rate until showSettings puts a record's value in its place. This
    // takes the combo box to have as many items as kBaudRates.
    control<QComboBox>(pargen::MstpBaudRate)
        ->setCurrentIndex(static_cast<int>(kBaudRates.size()) - 1);
    besideRow(mstpGroup, pargen::MstpParity, 192);
    aboveRow(mstpGroup, pargen::MstpDeviceName);
    for (const pargen::Id id :
         {pargen::MstpMacAddress, pargen::MstpMaxMaster, pargen::MstpMaxInfoFrames,
          pargen::MstpDeviceInstance, pargen::MstpNetworkNumber})
        besideRow(mstpGroup, id, 126);
    checkRow(mstpGroup, pargen::LongDescriptions);
    // Taken from the caption just added, since control() would return the IP mode's box for this
    // id.
    longDescriptionsMstp = static_cast<QCheckBox*>(captions_.back().control);
    // The MS/TP box has a text entry of its own, which retranslate prefers to the element's label.
    captions_.back().entry = TextId::LongDescriptionsMstp;
}

void CommunicationDialog::buildSnmpRows() {
    aboveRow(snmpGroup, pargen::SnmpStationName);
    besideRow(snmpGroup, pargen::SnmpContact, 192);
    besideRow(snmpGroup, pargen::SnmpLocation, 192);
    QWidget* row = addRow(snmpGroup);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kBoxGap);
    line->addStrut(kRowHeight);
    // This caption belongs to no single element, so it is kept outside captions_ and retranslate
    // sets it separately.
    versionsLabel_ = makeLabel(row);
    line->addWidget(versionsLabel_);
    line->addStretch();
    for (const pargen::Id id : {pargen::SnmpV1, pargen::SnmpV2c, pargen::SnmpV3}) {
        auto* box = static_cast<QCheckBox*>(makeControl(id));
        box->setParent(row);
        box->setMinimumWidth(60);
        captions_.push_back({box, id, std::nullopt});
        line->addWidget(box);
    }
    v3 = control<QCheckBox>(pargen::SnmpV3);
}

void CommunicationDialog::buildSnmpV3Rows() {
    // The three lists below depend on different conditions in relayout: these rows on version 3
    // alone, the authentication rows on a level of at least 1, the privacy rows on level 2.
    v3Rows_ = {besideRow(snmpGroup, pargen::SnmpUser, 192),
               besideRow(snmpGroup, pargen::SnmpSecurityLevel, 126)};
    securityLevel = control<QComboBox>(pargen::SnmpSecurityLevel);
    // passphraseRow sets showAuthPassphrase while this list is evaluated, so the pointer is usable
    // only after this statement. The same holds for showPrivPassphrase below.
    authRows_ = {passphraseRow(snmpGroup, pargen::SnmpAuthPassphrase, showAuthPassphrase),
                 besideRow(snmpGroup, pargen::SnmpAuthMode, 126)};
    privRows_ = {passphraseRow(snmpGroup, pargen::SnmpPrivPassphrase, showPrivPassphrase),
                 besideRow(snmpGroup, pargen::SnmpPrivMode, 126)};
    showAuthPassphrase->setObjectName(QStringLiteral("showAuthPassphrase"));
    showPrivPassphrase->setObjectName(QStringLiteral("showPrivPassphrase"));
}

void CommunicationDialog::buildButtons() {
    // A child of the dialog, not of the scrolled content, so OK and Cancel stay in reach while the
    // boxes scroll.
    bottom_ = new QWidget(this);
    bottom_->setObjectName(QStringLiteral("P_Bottom"));
    auto* line = new QHBoxLayout(bottom_);
    line->setContentsMargins(kBoxMargin, 6, kBoxMargin, 13);
    line->setSpacing(kBoxGap);
    line->addStretch();
    okButton = new DialogButton(bottom_);
    cancelButton = new DialogButton(bottom_);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    line->addWidget(okButton);
    line->addWidget(cancelButton);
    connect(okButton, &QAbstractButton::clicked, this, &CommunicationDialog::onOk);
    connect(cancelButton, &QAbstractButton::clicked, this, &CommunicationDialog::reject);
}

// Any change of a bound control sets changed, whether it comes from the user or from showSettings.
// That is why load clears the flag after it has filled the form.
void CommunicationDialog::trackChanges() {
    const auto markChanged = [this] { changed = true; };
    for (const Bound& b : bound_) {
        if (auto* edit = qobject_cast<QLineEdit*>(b.control))
            connect(edit, &QLineEdit::textChanged, this, markChanged);
        else if (auto* list = qobject_cast<QComboBox*>(b.control))
            connect(list, &QComboBox::currentIndexChanged, this, markChanged);
        else if (auto* box = qobject_cast<QCheckBox*>(b.control))
            connect(box, &QCheckBox::toggled, this, markChanged);
    }
    // Switching the mode, SNMP version 3 or the security level shows and hides rows at once.
    connect(bacnetMode, &QComboBox::currentIndexChanged, this, &CommunicationDialog::relayout);
    connect(securityLevel, &QComboBox::currentIndexChanged, this, &CommunicationDialog::relayout);
    connect(v3, &QCheckBox::toggled, this, &CommunicationDialog::relayout);
}

// A fixed label wins over the translated one. An element with neither gives an empty string. onOk
// uses the same text to name a field in its message.
QString CommunicationDialog::caption(pargen::Id id) const {
    const pargen::Element& e = pargen::element(id);
    if (e.fixedLabel) return QString::fromLatin1(e.fixedLabel);
    return e.label == pargen::kNoLabel ? QString() : toQ(state_.text(e.label));
}

// Sets every text in the current language. It must end in relayout, because new captions change
// the widths on which the boxes and the window are sized.
void CommunicationDialog::retranslate() {
    auto t = [this](TextId entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(TextId::CommunicationTitle));
    header_.title->setText(t(TextId::CommunicationHeading));
    modeGroup.box->setTitle(t(TextId::BacnetTypeGroup));
    mstpGroup.box->setTitle(t(TextId::BacnetMstpGroup));
    snmpGroup.box->setTitle(QStringLiteral(" SNMP "));
    for (const Caption& c : captions_) {
        const QString text = c.entry ? t(*c.entry) : caption(c.id);
        // captions_ holds only labels and check boxes, so whatever is not a label can be cast to a
        // check box.
        if (auto* label = qobject_cast<QLabel*>(c.control))
            setCaption(label, text);
        else
            static_cast<QCheckBox*>(c.control)->setText(text);
    }
    setCaption(versionsLabel_, t(TextId::SnmpVersion));
    for (Group* g : {&modeGroup, &ipGroup, &mstpGroup, &snmpGroup}) {
        g->collapse->setToolTip(t(TextId::Collapse));
        g->expand->setToolTip(t(TextId::Expand));
    }
    showAuthPassphrase->setToolTip(t(TextId::ShowPassPhrase));
    showPrivPassphrase->setToolTip(t(TextId::ShowPassPhrase));
    okButton->setText(t(TextId::CommunicationOk));
    cancelButton->setText(t(TextId::CommunicationCancel));
    relayout(); // the ipGroup's title depends on the mode
}

// Works out the visibility of all rows from the current state of the form, not from what changed,
// so it can be called at any time and any number of times. Hidden controls keep their values.
void CommunicationDialog::relayout() {
    const bool mstp = bacnetMode->currentIndex() == 1;
    ipGroup.box->setTitle(
        toQ(state_.text(mstp ? TextId::EthernetUpdateGroup : TextId::BacnetIpGroup)));
    mstpGroup.box->setVisible(mstp);

    const bool version3 = v3->isChecked();
    const int level = securityLevel->currentIndex();
    // Content of a collapsed box is hidden whole, so the keyboard cannot reach it.
    for (Group* g : {&modeGroup, &ipGroup, &mstpGroup, &snmpGroup}) {
        // The conditions add up: a row shows only if its box is expanded and every list it belongs
        // to allows it. In MS/TP mode the IP box keeps its address, mask and gateway rows and
        // loses the other six.
        for (int i = 0; i < g->rows->count(); ++i) {
            QWidget* row = g->rows->itemAt(i)->widget();
            const auto in = [row](const std::vector<QWidget*>& rows) {
                return std::find(rows.begin(), rows.end(), row) != rows.end();
            };
            bool shown = g->expanded;
            if (in(ipOnlyRows_)) shown = shown && !mstp;
            if (in(v3Rows_)) shown = shown && version3;
            // With version 3 on, level 0 shows neither pair of rows, level 1 the authentication
            // pair, and level 2 both pairs.
            if (in(authRows_)) shown = shown && version3 && level >= 1;
            if (in(privRows_)) shown = shown && version3 && level == 2;
            row->setVisible(shown);
        }
        // The title and its buttons need room side by side.
        const int titleWidth = g->box->fontMetrics().horizontalAdvance(g->box->title());
        // The extra widths add up to 43 pixels, so a title wider than 253 pixels makes the box
        // wider than 296. A title of 270 gives 313.
        g->box->setMinimumWidth(std::max(kBoxWidth, 8 + titleWidth + 8 + 8 + 11 + 8));
        if (g->expanded) {
            // Undoes setFixedHeight, which sets both the minimum and the maximum. Resetting only
            // one of them would leave the box stuck after it was collapsed once.
            g->box->setMinimumHeight(0);
            g->box->setMaximumHeight(QWIDGETSIZE_MAX);
        } else {
            g->box->setFixedHeight(kCollapsedHeight);
        }
    }
    fitToScreen();
}

// Puts a given height in the place of the screen's, with the window frame still to be taken off
// it. Zero or less goes back to the screen's height.
void CommunicationDialog::setAvailableHeight(int pixels) {
    availableHeight_ = pixels;
    fitToScreen();
}

// Gives the dialog a fixed size that suits its content, within the room the screen leaves, and
// turns the scroll bars on or off to match. Without room for everything the boxes scroll and the
// bottom panel stays whole.
void CommunicationDialog::fitToScreen() {
    // Rows may have been hidden just before this call; without it the size hint below could still
    // be that of the old layout.
    content_->layout()->activate();
    // The title bar and borders take room beside the client area; before the window is shown Qt
    // does not know them, so a typical frame is allowed for (as fitWindow does).
    const int frameWidth = isVisible() ? frameGeometry().width() - width() : 16;
    const int frameHeight = isVisible() ? frameGeometry().height() - height() : 39;
    const QRect area = availableScreenArea(this);
    const QSize room(area.width() - frameWidth,
                     (availableHeight_ > 0 ? availableHeight_ : area.height()) - frameHeight);
    const QSize wanted = content_->sizeHint().expandedTo({kEnglishSize.width(), kHeaderHeight});
    const int bottom = bottom_->sizeHint().height();
    // If the content needs 900 pixels and the bottom panel 47, a screen area of 1040 less a frame
    // of 39 leaves 1001 and nothing scrolls. An area of 768 leaves 729, so the boxes scroll and
    // the window becomes 729 high.
    const bool scrolls = wanted.height() + bottom > room.height();
    // The scroll bar goes beside the boxes, never over them.
    const int bar = scrolls ? scrollArea_->verticalScrollBar()->sizeHint().width() : 0;
    // Always on rather than as needed, so that the width counted in bar is really taken up by a
    // scroll bar.
    scrollArea_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    scrollArea_->setHorizontalScrollBarPolicy(
        wanted.width() + bar > room.width() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The width is held to the room but never falls below what the bottom panel needs. The height
    // is raised to 786 for short content and then held to the room, so the limit of the screen
    // comes last.
    const QSize size(
        std::max(std::min(wanted.width() + bar, room.width()), bottom_->minimumSizeHint().width()),
        std::min(std::max(wanted.height() + bottom, kEnglishSize.height()), room.height()));
    setFixedSize(size);
    // A relayout may have grown the window past the screen's bottom: it moves up.
    if (isVisible()) {
        const QRect frame = frameGeometry();
        // QRect::bottom() is one less than top plus height, hence the + 1. On an area from 0 to
        // 1040, a frame 986 high at 200 moves up to 54. A frame higher than the area would come
        // out above it, and the outer max then keeps its top edge visible.
        const int top =
            std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
        const int left =
            std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
        if (top != frame.top() || left != frame.left()) move(left, top);
    }
}

void CommunicationDialog::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
    fitToScreen(); // on the screen it opens on, with its title bar
}

// Switches which of the two buttons shows and leaves the rows and the box's height to relayout.
void CommunicationDialog::setExpanded(Group& g, bool expanded) {
    g.expanded = expanded;
    g.collapse->setVisible(expanded);
    g.expand->setVisible(!expanded);
    relayout();
}

// Fills the form from the file. It also runs from onOk when the file has to be read again, and
// then replaces what was entered.
void CommunicationDialog::load() {
    // Held while the file is read, so that the reading and what fileWrite_ notes for a later write
    // belong together.
    ConfigurationLock reading =
        fileWrite_.beginLoading(state_.activeConfiguration.communicationFile(), state_);
    const CommunicationSettingsLoad loaded =
        readCommunicationSettings(state_.activeConfiguration.communicationFile());
    reading.release(); // before any message
    // The record is shown whatever the status, so after a failed read the form holds the default
    // values that the message speaks of.
    showSettings(loaded.record);
    relayout();
    // Filling the controls has fired their change signals and set the flag; only edits made from
    // here on should count.
    changed = false;
    if (loaded.load.status == XmlLoadStatus::Malformed ||
        loaded.load.status == XmlLoadStatus::Unreadable)
        prompter_.error(this, toQ(loaded.load.message) +
                                  QStringLiteral("\nThe default values are shown; the file is "
                                                 "replaced only when you press OK."));
}

// Copies each member of the record into its control. Each lookup succeeds, because makeControl
// takes the control's name from the same table; a control put into bound_ with another name would
// make f invalid.
void CommunicationDialog::showSettings(const CommunicationSettings& record) {
    // A copy, because textOf returns a reference through which settingsShown writes, and so cannot
    // take a const record.
    CommunicationSettings r = record;
    const std::vector<Field>& table = fields();
    for (const Bound& b : bound_) {
        const auto f = std::find_if(table.begin(), table.end(), [&](const Field& field) {
            return b.control->objectName() == QLatin1String(field.name);
        });
        if (f->flag)
            static_cast<QCheckBox*>(b.control)->setChecked(r.*f->flag);
        else if (f->index)
            static_cast<QComboBox*>(b.control)->setCurrentIndex(r.*f->index);
        else
            showStored(static_cast<QLineEdit*>(b.control), textOf(r, *f));
    }
    // Newly loaded pass phrases start masked, even if the eye was pressed in before.
    showAuthPassphrase->setChecked(false);
    showPrivPassphrase->setChecked(false);
}

// The reverse of showSettings. Hidden controls are read like visible ones, so the settings of the
// mode not in use are returned too and onOk writes them back.
CommunicationSettings CommunicationDialog::settingsShown() const {
    // Starts from the defaults; a member without a bound control would keep its default.
    CommunicationSettings r;
    const std::vector<Field>& table = fields();
    for (const Bound& b : bound_) {
        const auto f = std::find_if(table.begin(), table.end(), [&](const Field& field) {
            return b.control->objectName() == QLatin1String(field.name);
        });
        if (f->flag)
            r.*f->flag = static_cast<QCheckBox*>(b.control)->isChecked();
        else if (f->index)
            r.*f->index = static_cast<QComboBox*>(b.control)->currentIndex();
        else
            textOf(r, *f) = fromQ(static_cast<QLineEdit*>(b.control)->text());
    }
    return r;
}

// Saves the form and closes the dialog only if every step succeeds. On a fault, a cancelled write
// or a failed one, the dialog stays open with the entries as they are.
void CommunicationDialog::onOk() {
    const CommunicationSettings record = settingsShown();
    // Both checks run before the lock is asked for, so a message about the entries does not hold
    // up the file.
    if (const std::optional<TextId> fault = findCommunicationFault(record)) {
        prompter_.error(this, toQ(state_.text(*fault)));
        return;
    }
    // The message is put together from the field's caption, the number of characters too many and
    // the translated texts around that number.
    if (const std::optional<TooLongText> tooLong = findTooLongText(record)) {
        prompter_.error(this, caption(elementOf(tooLong->field)) +
                                  toQ(state_.text(TextId::TextTooLongBy)) +
                                  QString::number(tooLong->excess) +
                                  toQ(state_.text(TextId::TextTooLongCharacters)));
        return;
    }
    // Declared outside the switch so that it still exists during the write below; beforeWriting
    // fills it in.
    ConfigurationLock writing;
    switch (fileWrite_.beforeWriting(this, state_, prompter_, writing)) {
    case ConfigurationWrite::Step::Write:
        break;
    case ConfigurationWrite::Step::Reload:
        // Shows the file's present content instead of writing over it. The user has to press OK
        // again to save.
        load();
        return;
    case ConfigurationWrite::Step::Cancel:
        return;
    }
    const Outcome written =
        writeCommunicationSettings(state_.activeConfiguration.communicationFile(), record);
    if (!written.ok) {
        prompter_.error(this, toQ(written.message));
        return;
    }
    accept();
}

// True when the dialog may close without saving. The question is asked only if something changed;
// any answer but Yes keeps the dialog open.
bool CommunicationDialog::confirmDiscard() {
    return !changed ||
           prompter_.askToDiscard(this, toQ(state_.text(TextId::ExitWithoutSaving))) == Answer::Yes;
}

void CommunicationDialog::keyPressEvent(QKeyEvent* event) {
    // OK and Cancel are not bound to Enter and Escape in this long form: Enter in a field must
    // not write the file, nor Escape end the editing. A focused button takes Enter before it
    // gets here.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    Dialog::keyPressEvent(event);
}

void CommunicationDialog::changeEvent(QEvent* event) {
    // When the window becomes active with its top edge above 0, its title bar may be out of reach,
    // so it is brought down to 0 with its horizontal position kept.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && frameGeometry().top() < 0)
        move(x(), 0);
    Dialog::changeEvent(event);
}

// Serves two kinds of watched objects: group boxes, whose folding buttons follow a resize, and
// octet edits, which give up the "." key. Other events go on to the base class, including the
// boxes' resize events.
bool CommunicationDialog::eventFilter(QObject* watched, QEvent* event) {
    // The buttons are in no layout and must be moved by hand. In a box 296 wide they start at 280,
    // and being 11 wide they leave 5 pixels to the right edge.
    if (event->type() == QEvent::Resize)
        for (Group* g : {&modeGroup, &ipGroup, &mstpGroup, &snmpGroup})
            if (watched == g->box)
                for (PictureButton* b : {g->collapse, g->expand}) b->move(g->box->width() - 16, 10);
    // Compares the typed text, not the key code, so a "." from the number pad counts as well.
    const auto octet = std::find(octets_.begin(), octets_.end(), watched);
    if (octet == octets_.end() || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->text() != ".")
        return Dialog::eventFilter(watched, event);
    // "." is never typed into an octet; it moves along the address, mask and gateway fields.
    if (octet + 1 != octets_.end()) {
        QLineEdit* next = *(octet + 1);
        // From the last address octet, index 3, the focus goes to the first mask octet, index 4. A
        // hidden or disabled neighbour is not skipped: the focus stays where it is. With the Tab
        // reason the edit selects its content, so typing replaces it.
        if (next->isVisible() && next->isEnabled()) next->setFocus(Qt::TabFocusReason);
    }
    // The key is consumed even when there was no field to move to, as in the last gateway octet.
    return true;
}

} // namespace lintara
