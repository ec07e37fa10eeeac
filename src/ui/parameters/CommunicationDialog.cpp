#include "ui/parameters/CommunicationDialog.h"

#include "core/shell/AppState.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/Prompter.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace lintara {

namespace {

constexpr int kClientWidth = 312;
constexpr int kBoxLeft = 8;
constexpr int kBoxWidth = 296;
constexpr int kCollapsedHeight = 26;
constexpr int kBelowContent = 7; // margin below the lowest box, inside the scrolled part
constexpr int kButtonRow = 47;   // OK and Cancel with their margins, below the scrolled part
constexpr int kButtonGap = 6;    // from the scrolled part to the buttons' top
constexpr const char* kTypingLimit = "typingLimit";

int bottomOf(const QWidget* w) { return w->y() + w->height(); }

QLineEdit* makeEdit(QWidget* parent, int left, int top, int width, int maxLength = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, width, 21);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    edit->setProperty(kTypingLimit, maxLength);
    return edit;
}

// A stored value is shown whole, even when longer than the edit's typing limit: text the user
// does not touch is written back as it was.
void showStored(QLineEdit* edit, const std::string& text) {
    const QString value = toQ(text);
    const int limit = edit->property(kTypingLimit).toInt();
    if (limit > 0) edit->setMaxLength(std::max(limit, static_cast<int>(value.size())));
    edit->setText(value);
}

QComboBox* makeList(QWidget* parent, int left, int top, int width,
                    std::initializer_list<const char*> items) {
    auto* list = new QComboBox(parent);
    list->setGeometry(left, top, width, 22);
    for (const char* item : items) list->addItem(QString::fromLatin1(item));
    return list;
}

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

CommunicationDialog::CommunicationDialog(AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("CommunicationDialog"));
    applyWindowStyle(this);
    setFixedDialogFrame(this, kClientWidth, 786);
    // Boxes and header scroll together when the screen is too low for them; OK and Cancel stay
    // below the scrolled part.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidgetResizable(false);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("content"));
    content_->resize(kClientWidth, 786 - kButtonRow);
    // The scrolled part keeps the window's colour; on its own it would take the style's.
    content_->setPalette(palette());
    content_->setAutoFillBackground(true);
    scrollArea_->setWidget(content_);
    // Titles sit on the frame line, as the classic group boxes draw them.
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid rgb(192, 192, 192); border-radius: 3px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 8px; padding: 0px 2px; }"));
    header_ = makeHeaderPanel(content_, toQ(std::string(state_.product->code)));

    auto label = [this](QWidget* parent, int left, int top, TextId entry) {
        QLabel* l = makeLabel(parent, left, top, QString());
        labels_.push_back({l, entry});
        return l;
    };
    auto fixedLabel = [this](QWidget* parent, int left, int top, const char* text) {
        QLabel* l = makeLabel(parent, left, top, QString::fromLatin1(text));
        labels_.push_back({l, std::nullopt});
        return l;
    };
    auto group = [this](Group& g, int height) {
        g.box = new QGroupBox(content_);
        g.box->setGeometry(kBoxLeft, 70, kBoxWidth, height);
        g.height = height;
        g.collapse = new PictureButton(g.box, Glyph::Collapse, kSkyBlue);
        g.expand = new PictureButton(g.box, Glyph::Expand, kSkyBlue);
        for (PictureButton* b : {g.collapse, g.expand}) {
            b->setGeometry(280, 10, 11, 11);
            b->setFocusPolicy(Qt::NoFocus);
        }
        g.expand->hide();
        connect(g.collapse, &QAbstractButton::clicked, this, [this, &g] { setExpanded(g, false); });
        connect(g.expand, &QAbstractButton::clicked, this, [this, &g] { setExpanded(g, true); });
    };

    // BACnet type.
    group(modeGroup, 58);
    modeLabel = label(modeGroup.box, 16, 24, TextId::BacnetType);
    bacnetMode = makeList(modeGroup.box, 82, 21, 192, {"BACnet/IP", "BACnet MS/TP"});

    // BACnet serial, stacked under the type box in MS/TP mode.
    group(mstpGroup, 350);
    QGroupBox* serial = mstpGroup.box;
    baudRateLabel = label(serial, 16, 24, TextId::Baudrate);
    mstpBaudRate = makeList(serial, 82, 21, 192, kBaudRates);
    mstpBaudRate->setCurrentIndex(static_cast<int>(kBaudRates.size()) - 1);
    label(serial, 16, 58, TextId::Parity);
    mstpParity = makeList(serial, 82, 55, 192, kParities);
    label(serial, 16, 92, TextId::MstpDeviceName);
    mstpDeviceName = makeEdit(serial, 16, 111, 258, 15);
    label(serial, 16, 148, TextId::MacAddress);
    mstpMacAddress = makeEdit(serial, 148, 145, 126);
    label(serial, 16, 182, TextId::MaxMaster);
    mstpMaxMaster = makeEdit(serial, 148, 179, 126);
    label(serial, 16, 216, TextId::MaxInfoFrames);
    mstpMaxInfoFrames = makeEdit(serial, 148, 213, 126);
    label(serial, 16, 250, TextId::DeviceInstance);
    mstpDeviceInstance = makeEdit(serial, 148, 247, 126);
    label(serial, 16, 284, TextId::Network);
    mstpNetworkNumber = makeEdit(serial, 148, 281, 126);
    longDescriptionsMstp = makeCheck(serial, 16, 318, 257);

    // BACnet/IP, or the Ethernet address alone in MS/TP mode.
    group(ipGroup, 413);
    QGroupBox* ip = ipGroup.box;
    const int octetLeft[4] = {16, 82, 148, 214};
    auto octetRow = [&](std::array<QLineEdit*, 4>& row, int top) {
        for (int i = 0; i < 4; ++i) {
            row[i] = makeEdit(ip, octetLeft[i], top, 60);
            row[i]->installEventFilter(this);
            if (i > 0)
                octetDots_.push_back(makeLabel(ip, octetLeft[i] - 5, top + 4, QStringLiteral(".")));
        }
    };
    ipLabel = label(ip, 16, 24, TextId::IpAddress);
    octetRow(ipOctets, 43);
    label(ip, 16, 79, TextId::SubnetMask);
    octetRow(maskOctets, 98);
    gatewayEnabled = makeCheck(ip, 16, 134, 97);
    octetRow(gatewayOctets, 154);
    udpPortLabel = label(ip, 16, 191, TextId::Port);
    udpPort = makeEdit(ip, 82, 188, 192);
    deviceNameLabel = label(ip, 16, 223, TextId::BacnetDeviceName);
    deviceName = makeEdit(ip, 16, 242, 258, 15);
    deviceInstanceLabel = label(ip, 16, 279, TextId::DeviceIdentifier);
    deviceInstance = makeEdit(ip, 148, 276, 126);
    longDescriptionsIp = makeCheck(ip, 16, 313, 257);
    bbmdEnabled = makeCheck(ip, 16, 347, 257);
    foreignDeviceEnabled = makeCheck(ip, 16, 381, 257);

    // SNMP agent.
    group(snmpGroup, 179);
    QGroupBox* snmp = snmpGroup.box;
    snmpStationNameLabel = fixedLabel(snmp, 16, 24, "SNMP Name of Station");
    snmpStationName = makeEdit(snmp, 16, 43, 258, 15);
    fixedLabel(snmp, 16, 80, "Contact");
    snmpContact = makeEdit(snmp, 82, 77, 192, 16);
    fixedLabel(snmp, 16, 114, "Location");
    snmpLocation = makeEdit(snmp, 82, 111, 192, 16);
    label(snmp, 16, 148, TextId::SnmpVersion);
    for (int i = 0; i < 3; ++i) snmpVersions[i] = makeCheck(snmp, 82 + 66 * i, 147, 60);
    snmpUserLabel = label(snmp, 16, 182, TextId::SnmpUser);
    snmpUser = makeEdit(snmp, 82, 179, 192, 19);
    securityLevelLabel = label(snmp, 16, 216, TextId::SecurityLevel);
    securityLevel = makeList(snmp, 148, 213, 126, kSecurityLevels);
    authPassphraseLabel = label(snmp, 16, 250, TextId::Authority);
    authPassphrase = makeEdit(snmp, 82, 247, 192, 15);
    showAuthPassphrase = new PictureButton(snmp, Glyph::Eye, kSkyBlue);
    showAuthPassphrase->setGeometry(277, 249, 16, 16);
    authModeLabel = label(snmp, 16, 284, TextId::AuthorityMode);
    authMode = makeList(snmp, 148, 281, 126, kAuthModes);
    privPassphraseLabel = label(snmp, 16, 318, TextId::Privacy);
    privPassphrase = makeEdit(snmp, 82, 315, 192, 15);
    showPrivPassphrase = new PictureButton(snmp, Glyph::Eye, kSkyBlue);
    showPrivPassphrase->setGeometry(277, 317, 16, 16);
    privModeLabel = label(snmp, 16, 352, TextId::PrivacyMode);
    privMode = makeList(snmp, 148, 349, 126, kPrivModes);
    // Pass phrases are masked; the eye shows them while it is pressed in.
    for (auto [edit, button] : {std::pair{authPassphrase, showAuthPassphrase},
                                std::pair{privPassphrase, showPrivPassphrase}}) {
        edit->setEchoMode(QLineEdit::Password);
        button->setCheckable(true);
        connect(button, &QAbstractButton::toggled, edit, [edit = edit](bool shown) {
            edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        });
    }

    okButton = new PictureButton(this, Glyph::None, kHotYellow);
    cancelButton = new PictureButton(this, Glyph::None, kHotYellow);
    okButton->setGeometry(74, 745, 112, 28);
    cancelButton->setGeometry(192, 745, 112, 28);
    // A field reached by the keyboard is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && content_->isAncestorOf(now)) scrollArea_->ensureWidgetVisible(now);
    });
    connect(okButton, &QAbstractButton::clicked, this, &CommunicationDialog::onOk);
    connect(cancelButton, &QAbstractButton::clicked, this, &CommunicationDialog::onCancel);

    nameControls({{bacnetMode, "bacnetMode"},
                  {gatewayEnabled, "gatewayEnabled"},
                  {udpPort, "udpPort"},
                  {deviceName, "deviceName"},
                  {deviceInstance, "deviceInstance"},
                  {longDescriptionsIp, "longDescriptionsIp"},
                  {bbmdEnabled, "bbmdEnabled"},
                  {foreignDeviceEnabled, "foreignDeviceEnabled"},
                  {mstpBaudRate, "mstpBaudRate"},
                  {mstpParity, "mstpParity"},
                  {mstpDeviceName, "mstpDeviceName"},
                  {mstpMacAddress, "mstpMacAddress"},
                  {mstpMaxMaster, "mstpMaxMaster"},
                  {mstpMaxInfoFrames, "mstpMaxInfoFrames"},
                  {mstpDeviceInstance, "mstpDeviceInstance"},
                  {mstpNetworkNumber, "mstpNetworkNumber"},
                  {longDescriptionsMstp, "longDescriptionsMstp"},
                  {snmpStationName, "snmpStationName"},
                  {snmpContact, "snmpContact"},
                  {snmpLocation, "snmpLocation"},
                  {snmpUser, "snmpUser"},
                  {securityLevel, "securityLevel"},
                  {authPassphrase, "authPassphrase"},
                  {authMode, "authMode"},
                  {privPassphrase, "privPassphrase"},
                  {privMode, "privMode"},
                  {showAuthPassphrase, "showAuthPassphrase"},
                  {showPrivPassphrase, "showPrivPassphrase"},
                  {okButton, "okButton"},
                  {cancelButton, "cancelButton"},
                  {scrollArea_, "scrollArea"}});
    for (int i = 0; i < 4; ++i) {
        ipOctets[i]->setObjectName(QStringLiteral("ipOctet%1").arg(i));
        maskOctets[i]->setObjectName(QStringLiteral("maskOctet%1").arg(i));
        gatewayOctets[i]->setObjectName(QStringLiteral("gatewayOctet%1").arg(i));
    }
    for (int i = 0; i < 3; ++i)
        snmpVersions[i]->setObjectName(QStringLiteral("snmpVersion%1").arg(i));
    for (auto [g, name] : {std::pair{&modeGroup, QStringLiteral("modeGroup")},
                           std::pair{&ipGroup, QStringLiteral("ipGroup")},
                           std::pair{&mstpGroup, QStringLiteral("mstpGroup")},
                           std::pair{&snmpGroup, QStringLiteral("snmpGroup")}}) {
        g->box->setObjectName(name);
        g->collapse->setObjectName(name + QStringLiteral("Collapse"));
        g->expand->setObjectName(name + QStringLiteral("Expand"));
    }

    // The boxes were created in stacking order of MS/TP mode; tab through them top to bottom.
    mstpGroup.box->raise();
    setTabOrder(bacnetMode, mstpBaudRate);
    setTabOrder(longDescriptionsMstp, ipOctets[0]);
    setTabOrder(foreignDeviceEnabled, snmpStationName);

    trackChanges();
    retranslate(); // lays the dialog out too
    changed = false;
}

void CommunicationDialog::trackChanges() {
    const auto markChanged = [this] { changed = true; };
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, markChanged);
    for (QComboBox* list : findChildren<QComboBox*>())
        connect(list, &QComboBox::currentIndexChanged, this, markChanged);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, markChanged);
    // Switching the mode, SNMP version 3 or the security level shows and hides rows at once.
    connect(bacnetMode, &QComboBox::currentIndexChanged, this, &CommunicationDialog::relayout);
    connect(securityLevel, &QComboBox::currentIndexChanged, this, &CommunicationDialog::relayout);
    connect(snmpVersions[2], &QCheckBox::toggled, this, &CommunicationDialog::relayout);
}

void CommunicationDialog::retranslate() {
    auto t = [this](TextId entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(TextId::CommunicationTitle));
    setLabelText(header_.title, t(TextId::CommunicationHeading));
    modeGroup.box->setTitle(t(TextId::BacnetTypeGroup));
    ipGroup.box->setTitle(t(TextId::BacnetIpGroup));
    mstpGroup.box->setTitle(t(TextId::BacnetMstpGroup));
    snmpGroup.box->setTitle(QStringLiteral(" SNMP "));
    for (const Labelled& l : labels_)
        if (l.entry) setLabelText(l.label, t(*l.entry));
    gatewayEnabled->setText(t(TextId::Gateway));
    longDescriptionsIp->setText(t(TextId::LongDescriptions));
    bbmdEnabled->setText(t(TextId::EnableBbmd));
    foreignDeviceEnabled->setText(t(TextId::AcceptFdr));
    longDescriptionsMstp->setText(t(TextId::LongDescriptionsMstp));
    const TextId versions[] = {TextId::SnmpVersion1, TextId::SnmpVersion2, TextId::SnmpVersion3};
    for (std::size_t i = 0; i < 3; ++i) snmpVersions[i]->setText(t(versions[i]));
    for (Group* g : {&modeGroup, &ipGroup, &mstpGroup, &snmpGroup}) {
        g->collapse->setToolTip(t(TextId::Collapse));
        g->expand->setToolTip(t(TextId::Expand));
    }
    showAuthPassphrase->setToolTip(t(TextId::ShowPassPhrase));
    showPrivPassphrase->setToolTip(t(TextId::ShowPassPhrase));
    okButton->setText(t(TextId::CommunicationOk));
    cancelButton->setText(t(TextId::CommunicationCancel));
    relayout(); // the " Ethernet Update " title of MS/TP mode
}

void CommunicationDialog::relayout() {
    const bool mstp = bacnetMode->currentIndex() == 1;

    // Content of a collapsed box is hidden whole, so the keyboard cannot reach it.
    for (Group* g : {&modeGroup, &ipGroup, &mstpGroup, &snmpGroup})
        for (QWidget* w : g->box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != g->collapse && w != g->expand) w->setVisible(g->expanded);
    auto showRow = [](const Group& g, std::initializer_list<QWidget*> row, bool shown) {
        for (QWidget* w : row) w->setVisible(g.expanded && shown);
    };

    auto place = [](Group& g, int top, int expandedHeight) {
        g.box->setGeometry(kBoxLeft, top, kBoxWidth,
                           g.expanded ? expandedHeight : kCollapsedHeight);
        g.box->show();
    };

    place(modeGroup, 70, modeGroup.height);
    const int belowType = bottomOf(modeGroup.box) + 6;

    showRow(ipGroup,
            {udpPortLabel, udpPort, deviceNameLabel, deviceName, deviceInstanceLabel,
             deviceInstance, longDescriptionsIp, bbmdEnabled, foreignDeviceEnabled},
            !mstp);
    if (!mstp) {
        ipGroup.box->setTitle(toQ(state_.text(TextId::BacnetIpGroup)));
        place(ipGroup, belowType, bottomOf(foreignDeviceEnabled) + 15);
        mstpGroup.box->hide();
    } else {
        place(mstpGroup, belowType, bottomOf(longDescriptionsMstp) + 15);
        ipGroup.box->setTitle(toQ(state_.text(TextId::EthernetUpdateGroup)));
        place(ipGroup, bottomOf(mstpGroup.box) + 6, bottomOf(gatewayOctets[0]) + 15);
    }

    const bool v3 = snmpVersions[2]->isChecked();
    const int level = securityLevel->currentIndex();
    showRow(snmpGroup, {snmpUserLabel, snmpUser, securityLevelLabel, securityLevel}, v3);
    showRow(snmpGroup,
            {authPassphraseLabel, authPassphrase, showAuthPassphrase, authModeLabel, authMode},
            v3 && level >= 1);
    showRow(snmpGroup,
            {privPassphraseLabel, privPassphrase, showPrivPassphrase, privModeLabel, privMode},
            v3 && level == 2);
    const QWidget* lowest = !v3          ? static_cast<QWidget*>(snmpVersions[2])
                            : level == 0 ? securityLevel
                            : level == 1 ? authMode
                                         : privMode;
    place(snmpGroup, bottomOf(ipGroup.box) + 6, bottomOf(lowest) + 15);

    content_->resize(kClientWidth, bottomOf(snmpGroup.box) + kBelowContent);
    fitToScreen();
}

void CommunicationDialog::setAvailableHeight(int pixels) {
    availableHeight_ = pixels;
    fitToScreen();
}

int CommunicationDialog::availableHeight() const {
    if (availableHeight_ > 0) return availableHeight_;
    const QScreen* s = screen();
    return s ? s->availableGeometry().height() : content_->height() + kButtonRow;
}

void CommunicationDialog::fitToScreen() {
    // The title bar is part of what must fit; it is known once the window is shown.
    const int frame = isVisible() ? std::max(0, frameGeometry().height() - height()) : 0;
    const int wanted = content_->height() + kButtonRow;
    const int shown =
        std::max(kHeaderHeight + kButtonRow, std::min(wanted, availableHeight() - frame));
    const bool scrolls = shown < wanted;
    // The scroll bar goes beside the boxes, never over them.
    const int barWidth = scrolls ? scrollArea_->verticalScrollBar()->sizeHint().width() : 0;
    const int width = kClientWidth + barWidth;
    const int visible = shown - kButtonRow;
    scrollArea_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    scrollArea_->setGeometry(0, 0, width, visible);
    const int buttonsTop = visible + kButtonGap;
    okButton->move(barWidth + 74, buttonsTop);
    cancelButton->move(barWidth + 192, buttonsTop);
    setFixedSize(width, shown);
}

void CommunicationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitToScreen(); // on the screen it opens on, with its title bar
}

void CommunicationDialog::setExpanded(Group& g, bool expanded) {
    g.expanded = expanded;
    g.collapse->setVisible(expanded);
    g.expand->setVisible(!expanded);
    if (expanded && &g == &modeGroup) g.height = 57;
    relayout();
}

void CommunicationDialog::open() {
    load();
    exec();
}

void CommunicationDialog::load() {
    ConfigurationLock reading =
        fileWrite_.beginLoading(state_.activeConfiguration.communicationFile(), state_);
    const CommunicationSettingsLoad loaded =
        readCommunicationSettings(state_.activeConfiguration.communicationFile());
    reading.release(); // before any message
    showSettings(loaded.record);
    relayout();
    changed = false;
    if (loaded.load.status == XmlLoadStatus::Malformed ||
        loaded.load.status == XmlLoadStatus::Unreadable)
        prompter_.error(this, toQ(loaded.load.message) +
                                  QStringLiteral("\nThe default values are shown; the file is "
                                                 "replaced only when you press OK."));
}

void CommunicationDialog::showSettings(const CommunicationSettings& r) {
    for (int i = 0; i < 4; ++i) {
        showStored(ipOctets[i], r.ipAddress[i]);
        showStored(maskOctets[i], r.subnetMask[i]);
        showStored(gatewayOctets[i], r.gateway[i]);
    }
    gatewayEnabled->setChecked(r.gatewayEnabled);
    showStored(udpPort, r.udpPort);
    showStored(deviceName, r.deviceName);
    showStored(deviceInstance, r.deviceInstance);
    longDescriptionsIp->setChecked(r.longDescriptionsIp);
    longDescriptionsMstp->setChecked(r.longDescriptionsMstp);
    bbmdEnabled->setChecked(r.bbmdEnabled);
    foreignDeviceEnabled->setChecked(r.foreignDeviceEnabled);
    bacnetMode->setCurrentIndex(r.bacnetMode);
    mstpBaudRate->setCurrentIndex(r.mstpBaudRate);
    mstpParity->setCurrentIndex(r.mstpParity);
    showStored(mstpMacAddress, r.mstpMacAddress);
    showStored(mstpDeviceName, r.mstpDeviceName);
    showStored(mstpMaxMaster, r.mstpMaxMaster);
    showStored(mstpMaxInfoFrames, r.mstpMaxInfoFrames);
    showStored(mstpDeviceInstance, r.mstpDeviceInstance);
    showStored(mstpNetworkNumber, r.mstpNetworkNumber);
    showStored(snmpStationName, r.snmpStationName);
    showStored(snmpContact, r.snmpContact);
    showStored(snmpLocation, r.snmpLocation);
    snmpVersions[0]->setChecked(r.snmpV1);
    snmpVersions[1]->setChecked(r.snmpV2c);
    snmpVersions[2]->setChecked(r.snmpV3);
    showStored(snmpUser, r.snmpUser);
    securityLevel->setCurrentIndex(r.securityLevel);
    showStored(authPassphrase, r.authPassphrase);
    authMode->setCurrentIndex(r.authMode);
    showStored(privPassphrase, r.privPassphrase);
    privMode->setCurrentIndex(r.privMode);
    showAuthPassphrase->setChecked(false);
    showPrivPassphrase->setChecked(false);
}

CommunicationSettings CommunicationDialog::settingsShown() const {
    CommunicationSettings r;
    for (int i = 0; i < 4; ++i) {
        r.ipAddress[i] = textOf(ipOctets[i]);
        r.subnetMask[i] = textOf(maskOctets[i]);
        r.gateway[i] = textOf(gatewayOctets[i]);
    }
    r.gatewayEnabled = gatewayEnabled->isChecked();
    r.udpPort = textOf(udpPort);
    r.deviceName = textOf(deviceName);
    r.deviceInstance = textOf(deviceInstance);
    r.longDescriptionsIp = longDescriptionsIp->isChecked();
    r.longDescriptionsMstp = longDescriptionsMstp->isChecked();
    r.bbmdEnabled = bbmdEnabled->isChecked();
    r.foreignDeviceEnabled = foreignDeviceEnabled->isChecked();
    r.bacnetMode = bacnetMode->currentIndex();
    r.mstpBaudRate = mstpBaudRate->currentIndex();
    r.mstpParity = mstpParity->currentIndex();
    r.mstpMacAddress = textOf(mstpMacAddress);
    r.mstpDeviceName = textOf(mstpDeviceName);
    r.mstpMaxMaster = textOf(mstpMaxMaster);
    r.mstpMaxInfoFrames = textOf(mstpMaxInfoFrames);
    r.mstpDeviceInstance = textOf(mstpDeviceInstance);
    r.mstpNetworkNumber = textOf(mstpNetworkNumber);
    r.snmpStationName = textOf(snmpStationName);
    r.snmpContact = textOf(snmpContact);
    r.snmpLocation = textOf(snmpLocation);
    r.snmpV1 = snmpVersions[0]->isChecked();
    r.snmpV2c = snmpVersions[1]->isChecked();
    r.snmpV3 = snmpVersions[2]->isChecked();
    r.snmpUser = textOf(snmpUser);
    r.securityLevel = securityLevel->currentIndex();
    r.authPassphrase = textOf(authPassphrase);
    r.authMode = authMode->currentIndex();
    r.privPassphrase = textOf(privPassphrase);
    r.privMode = privMode->currentIndex();
    return r;
}

void CommunicationDialog::onOk() {
    const CommunicationSettings record = settingsShown();
    if (const std::optional<TextId> fault = findCommunicationFault(record)) {
        prompter_.error(this, toQ(state_.text(*fault)));
        return;
    }
    if (const std::optional<TooLongText> tooLong = findTooLongText(record)) {
        const std::pair<std::string CommunicationSettings::*, QString> names[] = {
            {&CommunicationSettings::deviceName, toQ(state_.text(TextId::BacnetDeviceName))},
            {&CommunicationSettings::mstpDeviceName, toQ(state_.text(TextId::MstpDeviceName))},
            {&CommunicationSettings::snmpStationName, QStringLiteral("SNMP Name of Station")},
            {&CommunicationSettings::snmpContact, QStringLiteral("Contact")},
            {&CommunicationSettings::snmpLocation, QStringLiteral("Location")},
            {&CommunicationSettings::snmpUser, toQ(state_.text(TextId::SnmpUser))},
            {&CommunicationSettings::authPassphrase, toQ(state_.text(TextId::Authority))},
            {&CommunicationSettings::privPassphrase, toQ(state_.text(TextId::Privacy))}};
        QString name;
        for (const auto& [field, text] : names)
            if (field == tooLong->field) name = text;
        prompter_.error(this, name + toQ(state_.text(TextId::TextTooLongBy)) +
                                  QString::number(tooLong->excess) +
                                  toQ(state_.text(TextId::TextTooLongCharacters)));
        return;
    }
    ConfigurationLock writing;
    switch (fileWrite_.beforeWriting(this, state_, prompter_, writing)) {
    case ConfigurationWrite::Step::Write:
        break;
    case ConfigurationWrite::Step::Reload:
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

void CommunicationDialog::onCancel() {
    if (changed &&
        prompter_.askYesNo(this, toQ(state_.text(TextId::ExitWithoutSaving))) != Answer::Yes)
        return;
    reject();
}

void CommunicationDialog::keyPressEvent(QKeyEvent* event) {
    // OK and Cancel are not bound to Enter and Escape in this long form: Enter in a field must
    // not write the file, and Escape must not drop the changes. A focused button takes Enter
    // before it gets here.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CommunicationDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && frameGeometry().top() < 0)
        move(x(), 0);
    QDialog::changeEvent(event);
}

bool CommunicationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != ".")
        return QDialog::eventFilter(watched, event);
    // "." is never typed into an octet; it moves along the address, mask and gateway fields.
    const std::array<QLineEdit*, 12> chain = {ipOctets[0],      ipOctets[1],      ipOctets[2],
                                              ipOctets[3],      maskOctets[0],    maskOctets[1],
                                              maskOctets[2],    maskOctets[3],    gatewayOctets[0],
                                              gatewayOctets[1], gatewayOctets[2], gatewayOctets[3]};
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        if (watched != chain[i]) continue;
        QLineEdit* next = chain[i + 1];
        if (next->isVisible() && next->isEnabled()) next->setFocus(Qt::TabFocusReason);
        break;
    }
    return true;
}

} // namespace lintara
