/*
 * Serves the active configuration as a simulated converter and lets the user watch its values and
 * type new ones in. prepare() reads and checks the configuration and either fills device_, points_
 * and settings_ together or leaves them null with the reason in refusal_; fillRows() then lists
 * what was built. start() repeats both steps before handing the three to the service, and a timer
 * then drives refresh(), which brings the service's area back into the table and the picture.
 * Typed values go the other way, first into the window's own device, then to the service. Rows
 * carry no keys, so the methods that fill, update and look up rows must agree on their order.
 */
#include "ui/shell/SimulateWindow.h"

#include "core/area/ConfigurationCheck.h"
#include "core/configuration/Configuration.h"
#include "core/language/TextId.h"
#include "core/projects/ConfigurationLock.h"
#include "core/shell/AppState.h"
#include "core/simulation/AgentPoints.h"
#include "core/simulation/Device.h"
#include "simulator/SimulatorService.h"
#include "ui/tables/AreaMapWindow.h"
#include "ui/widgets/Prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <type_traits>
#include <variant>

namespace lintara {

namespace {

namespace wire = bacnet::wire;
using simulation::SimObject;

// The period of refreshTimer: 1000 / 250 gives four looks at the service a second.
constexpr int kRefreshMs = 250;
// The loopback address, so only clients on this machine reach the sockets; the status line shows
// it too.
constexpr const char* kAddress = "127.0.0.1";
// Only the box's starting value. Unlike the BACnet port, load() does not take it from the
// configuration, so a port the user typed survives a reload.
constexpr int kDefaultSnmpPort = 1161;

// The direction, followed by byte.bit and width when the object has bits. With firstBit 19 and
// bits 4, 19 / 8 is 2 and 19 % 8 is 3, giving "2.3  /4".
QString placeText(const SimObject& o) {
    const QString direction =
        o.write ? QStringLiteral("BACnet \u2192 SNMP") : QStringLiteral("SNMP \u2192 BACnet");
    if (o.bits == 0) return direction;
    return QStringLiteral("%1  %2.%3  /%4")
        .arg(direction)
        .arg(o.firstBit / 8)
        .arg(o.firstBit % 8)
        .arg(o.bits);
}

// The branch is picked at compile time, so each one only has to compile for its own kind. A kind
// without a branch gives an empty text and so a blank cell. A date's year counts from 1900, so 124
// is shown as 2024, and 255, BACnet's unspecified year, as -1.
QString valueText(const wire::Value& v) {
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            // Nine significant digits are enough to tell any two floats apart; a Double with more
            // digits is shown rounded.
            if constexpr (std::is_same_v<T, wire::Real> || std::is_same_v<T, wire::Double>)
                return QString::number(static_cast<double>(x.value), 'g', 9);
            else if constexpr (std::is_same_v<T, wire::Unsigned> ||
                               std::is_same_v<T, wire::Signed> ||
                               std::is_same_v<T, wire::Enumerated>)
                return QString::number(x.value);
            else if constexpr (std::is_same_v<T, wire::CharacterString>)
                return toQ(x.text);
            else if constexpr (std::is_same_v<T, wire::OctetString>)
                return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(x.bytes.data()),
                                                      static_cast<qsizetype>(x.bytes.size()))
                                               .toHex(' '));
            else if constexpr (std::is_same_v<T, wire::Date>)
                return QStringLiteral("%1-%2-%3")
                    .arg(x.year == 255 ? -1 : 1900 + x.year)
                    .arg(x.month)
                    .arg(x.day);
            else
                return {};
        },
        v);
}

// The typed text as a value of the kind the object's Present_Value has; none for a text that
// is not a whole decimal number (or a number, for a real), or for a kind typed values do not
// go into.
std::optional<wire::Value> valueFromText(const SimObject& o, const QString& typed) {
    const QString text = typed.trimmed();
    bool ok = false;
    // The kind comes from the object, not from the text: "12" becomes a Real for one object and an
    // Unsigned for another.
    const wire::Value kind = simulation::relinquishDefault(o);
    if (std::holds_alternative<wire::Real>(kind)) {
        const float f = text.toFloat(&ok);
        // Qt converts texts such as "inf" and "nan" with ok set, so the finite test is what turns
        // them away.
        if (ok && std::isfinite(f)) return wire::Real{f};
    } else if (std::holds_alternative<wire::Double>(kind)) {
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d)) return wire::Double{d};
    } else if (std::holds_alternative<wire::Unsigned>(kind)) {
        const qulonglong u = text.toULongLong(&ok);
        if (ok) return wire::Unsigned{u};
    } else if (std::holds_alternative<wire::Signed>(kind)) {
        const qlonglong s = text.toLongLong(&ok);
        if (ok) return wire::Signed{s};
    } else if (std::holds_alternative<wire::Enumerated>(kind)) {
        const qulonglong u = text.toULongLong(&ok);
        // The parsed number is wider than the 32 bits of an enumeration: 4294967295 still fits,
        // while 4294967296 would become 0 in the cast, so it gives no value.
        if (ok && u <= 0xFFFFFFFFu) return wire::Enumerated{static_cast<std::uint32_t>(u)};
    }
    return std::nullopt;
}

// An SNMP point's place, as an object's is shown.
QString placeText(const simulation::AgentPoint& p) {
    // The same flag points the other way than for an object: a point with write set carries data
    // from SNMP to BACnet, an object with write set from BACnet to SNMP.
    return QStringLiteral("%1  %2.%3  /%4")
        .arg(p.write ? QStringLiteral("SNMP \u2192 BACnet") : QStringLiteral("BACnet \u2192 SNMP"))
        .arg(p.firstBit / 8)
        .arg(p.firstBit % 8)
        .arg(p.bits());
}

// As a manager reads it: a number, or the string's bytes up to the first zero, quoted, with
// the ones that are not printable ASCII as dots.
QString valueText(const simulation::SnmpValue& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) return QString::number(*n);
    QString text = QStringLiteral("\"");
    for (const char c : std::get<std::string>(v)) {
        if (c == '\0') break;
        // Bytes above 127 become dots whether char is signed or not: as negative numbers they fail
        // the first test, as positive ones the second. The bytes 41 C3 00 42 (hex) are shown as
        // "A.".
        text += (c >= ' ' && c <= '~') ? QChar::fromLatin1(c) : QChar('.');
    }
    return text + QStringLiteral("\"");
}

// The typed text as a manager would set the point: a whole decimal number for an Int point,
// the text's bytes (UTF-8) for a String point.
std::optional<simulation::SnmpValue> valueFromText(const simulation::AgentPoint& p,
                                                   const QString& typed) {
    // A String point takes the text untrimmed and at any length here; whether the point accepts it
    // is left to checkPointValue() in setSnmpHandValue().
    if (!p.integer) return simulation::SnmpValue{typed.toStdString()};
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    // A number beyond the signed 64-bit range fails here just as letters do.
    if (!ok) return std::nullopt;
    return simulation::SnmpValue{std::int64_t{n}};
}

} // namespace

// Builds the controls without texts or rows. The closing retranslate() writes into them, so it has
// to stay behind their creation, and it asks service_ for its state, which is why the service
// exists from the initialiser list on.
SimulateWindow::SimulateWindow(AppState& state, Prompter& prompter, QWidget* parent)
    : Dialog(parent), state_(state), prompter_(prompter),
      service_(std::make_unique<simulator::SimulatorService>()) {
    setObjectName(QStringLiteral("SimulateWindow"));
    applyWindowStyle(this);
    setDialogFrame(this);
    const DialogFrame frame = makeDialogFrame(this, toQ(std::string(state_.product->code)));
    header_ = frame.header;

    portCaption = makeLabel(this);
    portBox = new QSpinBox(this);
    // The range of std::uint16_t, so the casts in start() lose nothing.
    portBox->setRange(0, 65535);
    snmpPortCaption = makeLabel(this);
    snmpPortBox = new QSpinBox(this);
    snmpPortBox->setRange(0, 65535);
    snmpPortBox->setValue(kDefaultSnmpPort);
    startButton = makeButton(this);
    stopButton = makeButton(this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(portCaption);
    controls->addWidget(portBox);
    controls->addSpacing(10);
    controls->addWidget(snmpPortCaption);
    controls->addWidget(snmpPortBox);
    controls->addSpacing(10);
    controls->addWidget(startButton);
    controls->addWidget(stopButton);
    controls->addStretch();
    frame.body->addLayout(controls);

    statusLabel = new ElidedLabel(this);
    frame.body->addWidget(statusLabel);

    valuesTable = new QTableWidget(0, 3, this);
    // setHandValue() works on the current row, so whole rows are selected, one at a time, and
    // typing happens in handValue instead of in the cells.
    valuesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    valuesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    valuesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    valuesTable->verticalHeader()->hide();
    valuesTable->horizontalHeader()->setStretchLastSection(true);
    tabs = new QTabWidget(this);
    tabs->addTab(valuesTable, {});
    // Made without a parent: setWidget() gives it to the scroll area and addTab() gives that to
    // the tab widget, so both are deleted with the window.
    areaView = new AreaMapView;
    // The picture keeps the map's size; a window smaller than it scrolls.
    areaScroll = new QScrollArea;
    areaScroll->setWidget(areaView);
    areaScroll->setFrameShape(QFrame::NoFrame);
    // Not counted in the window's size: the objects' tab keeps the window's own.
    areaScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    tabs->addTab(areaScroll, {});
    // Connected after both tabs were added, because adding the first one already changes the
    // current tab. The layout pointer is captured by value, as frame ends with the constructor.
    connect(tabs, &QTabWidget::currentChanged, this, [this, body = frame.body](int tab) {
        // The picture takes most of what the window has beside the other controls.
        const bool area = tabs->widget(tab) == areaScroll;
        // The requests list has a stretch of 2, so the tabs get 12 of 14 parts of the shared
        // height for the picture and 3 of 5 for the table.
        body->setStretchFactor(tabs, area ? 12 : 3);
        if (area) growForArea();
    });
    frame.body->addWidget(tabs, 3);

    handValue = new QLineEdit(this);
    setValueButton = makeButton(this);
    auto* hand = new QHBoxLayout;
    hand->addWidget(handValue, 1);
    hand->addWidget(setValueButton);
    frame.body->addLayout(hand);

    recentCaption = makeLabel(this);
    requestsList = new QListWidget(this);
    frame.body->addWidget(recentCaption);
    frame.body->addWidget(requestsList, 2);

    closeButton = makeButton(frame.bottom);
    frame.buttons->addStretch();
    frame.buttons->addWidget(closeButton);
    frame.buttons->addStretch();

    refreshTimer = new QTimer(this);
    refreshTimer->setInterval(kRefreshMs);
    connect(refreshTimer, &QTimer::timeout, this, &SimulateWindow::refresh);
    connect(startButton, &QPushButton::clicked, this, &SimulateWindow::start);
    connect(stopButton, &QPushButton::clicked, this, &SimulateWindow::stop);
    connect(setValueButton, &QPushButton::clicked, this, &SimulateWindow::setHandValue);
    connect(handValue, &QLineEdit::returnPressed, this, &SimulateWindow::setHandValue);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    nameControls({{portCaption, "portCaption"},
                  {portBox, "portBox"},
                  {snmpPortCaption, "snmpPortCaption"},
                  {snmpPortBox, "snmpPortBox"},
                  {startButton, "startButton"},
                  {stopButton, "stopButton"},
                  {statusLabel, "statusLabel"},
                  {valuesTable, "valuesTable"},
                  {tabs, "tabs"},
                  {areaView, "areaView"},
                  {handValue, "handValue"},
                  {setValueButton, "setValueButton"},
                  {recentCaption, "recentCaption"},
                  {requestsList, "requestsList"},
                  {closeButton, "closeButton"}});
    retranslate();
}

// Stops the service while the device, points and settings handed to it in start() still exist. It
// bypasses stop(), which would also update the widgets.
SimulateWindow::~SimulateWindow() { service_->stop(); }

bool SimulateWindow::serving() const { return service_->serving(); }

std::uint16_t SimulateWindow::servingPort() const { return service_->port(); }

// Zero covers two cases, nothing served at all and BACnet served without SNMP. showStatus() asks
// only while serving, so there it means the second.
std::uint16_t SimulateWindow::servingSnmpPort() const {
    return serving() ? service_->snmpPort() : 0;
}

void SimulateWindow::retranslate() {
    setWindowTitle(toQ(state_.text(TextId::SimulateTitle)));
    setLabelText(header_.title, toQ(state_.text(TextId::SimulateTitle)));
    setWholeText(portCaption, toQ(state_.text(TextId::SimulatePort)));
    setWholeText(snmpPortCaption, toQ(state_.text(TextId::SimulateSnmpPort)));
    startButton->setText(toQ(state_.text(TextId::SimulateStart)));
    stopButton->setText(toQ(state_.text(TextId::SimulateStop)));
    valuesTable->setHorizontalHeaderLabels({toQ(state_.text(TextId::SimulateObjectColumn)),
                                            toQ(state_.text(TextId::SimulatePlaceColumn)),
                                            toQ(state_.text(TextId::SimulateValueColumn))});
    setValueButton->setText(toQ(state_.text(TextId::SimulateSetValue)));
    setWholeText(recentCaption, toQ(state_.text(TextId::SimulateRecent)));
    closeButton->setText(toQ(state_.text(TextId::SimulateClose)));
    tabs->setTabText(0, toQ(state_.text(TextId::SimulateObjectsTab)));
    tabs->setTabText(1, toQ(state_.text(TextId::SimulateAreaTab)));
    // The model is still empty when the constructor gets here; prepare() passes it again once it
    // is built.
    areaView->setModel(&areaModel_, AreaMapLabels::fromCatalogue(state_.catalogue));
    // The status is put together from catalogue texts and has to be rebuilt in the new language. A
    // message kept in refusal_ stays in the language it was made in until the next prepare().
    showStatus();
    fitWindow(this, {640, 560});
    // The fit above asks for 640 by 560 again, so with the picture on show the window has to be
    // grown anew.
    if (tabs->currentWidget() == areaScroll) growForArea();
}

// Showing the picture, the window grows to hold all of it, as far as the screen has room.
// The other controls share what the window grows by, so it takes a few rounds.
void SimulateWindow::growForArea() {
    // Sizes are current only in a window that is shown.
    if (!isVisible()) return;
    // The page just shown, and a new stretch, take their places first.
    fitWindow(this, size());
    // lack is what the picture misses in the viewport, per axis and never negative, so an axis
    // with room to spare is not shrunk. If 120 pixels of height are missing and the tabs get 12/14
    // of what is added, the first round brings about 103 and the next asks for the other 17. Four
    // rounds bound the loop.
    for (int round = 0; round < 4; ++round) {
        const QSize lack = (areaView->size() - areaScroll->viewport()->size()).expandedTo({0, 0});
        const QSize before = size();
        if (lack == QSize(0, 0)) break;
        fitWindow(this, before + lack);
        if (size() == before) break; // the screen has no more room
    }
}

// Read as one writer left the files, checked and built as lintara-cli simulate does.
void SimulateWindow::prepare() {
    // The earlier build is dropped first, so that no return below leaves an old device beside a
    // new refusal.
    device_.reset();
    points_.reset();
    settings_.reset();
    refusal_.clear();
    areaView->clearValues();
    std::optional<Configuration> configuration;
    {
        // The shared lock lasts only for this block. The configuration is declared outside it, so
        // checking and building work on what is in memory while others may already write the
        // files.
        const LockAttempt lock = lockConfiguration(state_.activeConfiguration.path(),
                                                   LockMode::Shared, state_.catalogue);
        if (!lock.outcome.ok) {
            // This return comes before the model and port are set, so areaModel_ and
            // configuredPort_ keep what the last successful read gave them.
            refusal_ = lock.outcome.message;
            return;
        }
        configuration.emplace(loadConfiguration(state_.activeConfiguration));
    }
    // Set before the checks, so a configuration that is refused below is still drawn and its port
    // still offered.
    areaModel_ = area::AreaModel::build(configuration->grids());
    areaView->setModel(&areaModel_, AreaMapLabels::fromCatalogue(state_.catalogue));
    configuredPort_ = simulation::configuredBacnetPort(configuration->communication);
    const Outcome checked = area::checkBeforeWriting(*configuration, area::Output::Image,
                                                     state_.catalogue, area::kErrorsShownInAWindow);
    if (!checked.ok) {
        refusal_ = checked.message;
        return;
    }
    simulation::Device::Built built = simulation::Device::build(*configuration);
    if (!built.outcome.ok) {
        refusal_ = built.outcome.message;
        return;
    }
    simulation::AgentPoints points = simulation::buildAgentPoints(*configuration);
    // Points that cannot be built refuse the whole configuration, although the BACnet device
    // itself was built.
    if (!points.outcome.ok) {
        refusal_ = points.outcome.message;
        return;
    }
    // Set only after the last check has passed: a device_ that is not null means points_ and
    // settings_ are there too, and the other methods test device_ alone.
    device_ = std::make_unique<simulation::Device>(std::move(built.device));
    points_ = std::make_unique<simulation::AgentPoints>(std::move(points));
    settings_ = std::make_unique<CommunicationSettings>(configuration->settings());
}

// One row per object of the device that start() serves, then one per SNMP point.
void SimulateWindow::fillRows() {
    // Done even without a device, so after a refusal the table is empty instead of showing the
    // earlier configuration.
    valuesTable->setRowCount(0);
    if (device_) {
        const std::vector<SimObject>& objects = device_->objects();
        valuesTable->setRowCount(
            static_cast<int>(objects.size() + points_->read.size() + points_->write.size()));
        for (int r = 0; r < static_cast<int>(objects.size()); ++r) {
            const SimObject& o = objects[static_cast<std::size_t>(r)];
            // An object type without a description is shown by its number.
            const QString type =
                o.type ? toQ(std::string(o.type->name)) : QString::number(o.id.type);
            valuesTable->setItem(
                r, 0,
                new QTableWidgetItem(
                    QStringLiteral("%1 %2  %3").arg(type).arg(o.id.instance).arg(toQ(o.name))));
            valuesTable->setItem(r, 1, new QTableWidgetItem(placeText(o)));
            // An empty item for showValues() to write into; it passes over rows that have none.
            valuesTable->setItem(r, 2, new QTableWidgetItem);
        }
        // Read points come before write points, as showSnmpValues() and setSnmpHandValue() expect.
        // With 10 objects, 4 read and 3 write points, rows 0 to 9 are objects, 10 to 13 read
        // points and 14 to 16 write points.
        int r = static_cast<int>(objects.size());
        for (const auto* list : {&points_->read, &points_->write})
            for (const simulation::AgentPoint& p : *list) {
                // The closing .0 is the instance by which SNMP addresses a scalar object.
                valuesTable->setItem(
                    r, 0,
                    new QTableWidgetItem(QStringLiteral("SNMP %1.0  %2")
                                             .arg(toQ(simulation::oidText(simulation::pointOid(p))))
                                             .arg(toQ(p.name))));
                valuesTable->setItem(r, 1, new QTableWidgetItem(placeText(p)));
                valuesTable->setItem(r, 2, new QTableWidgetItem);
                ++r;
            }
        // The value cells are still empty here, which does not matter for their width: the last
        // column stretches over what is left.
        valuesTable->resizeColumnsToContents();
        showValues(device_->area());
    }
}

void SimulateWindow::load() {
    // Comes before prepare(), because the last refresh() inside stop() needs the device that was
    // being served.
    stop();
    prepare();
    // The configuration's port, which the user may change before starting.
    portBox->setValue(configuredPort_);
    requestsList->clear();
    fillRows();
    // A refusal appears only in the status line here, while start() also opens a message for it.
    showStatus();
}

void SimulateWindow::start() {
    if (serving()) return;
    // The files may have changed since the window opened: what is served is what passes now.
    prepare();
    fillRows();
    if (!device_) {
        prompter_.error(this, toQ(refusal_));
        showStatus();
        return;
    }
    // Tested after prepare(), so the table is already up to date when the port is refused.
    // refusal_ stays empty in this case, and the status line just says stopped.
    if (const int snmpPort = snmpPortBox->value(); !simulation::snmpAgentPort(snmpPort)) {
        prompter_.error(this, toQ(state_.text(TextId::SimulateSnmpPortRefused)) +
                                  QString::number(snmpPort));
        showStatus();
        return;
    }
    // Left at the old count, the unsigned difference in refresh() would wrap to a huge number. The
    // list itself is not cleared, so lines of an earlier run stay above the new ones.
    shownRequests_ = 0; // the service counts its requests from its start
    simulator::SimulatorOptions options;
    options.address = kAddress;
    options.bacnetPort = static_cast<std::uint16_t>(portBox->value());
    options.snmpPort = static_cast<std::uint16_t>(snmpPortBox->value());
    options.snmpModuleFolder = state_.programFolder();
    const Outcome started = service_->start(*device_, *points_, *settings_, options);
    if (!started.ok) prompter_.error(this, toQ(started.message));
    // The timer goes by serving() and not by the outcome, as the status and refresh() do.
    if (serving()) refreshTimer->start();
    showStatus();
}

void SimulateWindow::stop() {
    // Makes the call harmless when nothing is served, which load() and confirmDiscard() rely on.
    if (!serving()) return;
    // One last look while the service still runs: refresh() returns at once when serving() is
    // false, so requests answered since the last tick would otherwise be missing from the list.
    refresh();
    refreshTimer->stop();
    // What was served stays shown, and a later start serves it again from the files.
    service_->stop();
    showStatus();
}

void SimulateWindow::refresh() {
    if (!serving() || !device_) return;
    const simulator::SimulatorService::Snapshot s = service_->snapshot();
    // Until the loop took the values typed in, the window's own copy shows them.
    if (s.settled) showValues(s.area);
    // With 7 requests shown and a count of 10, fresh is 3 and the loop starts three lines before
    // the end of recent. If more arrived than recent holds, the minimum limits it to those present
    // and the older ones are skipped for good, since shownRequests_ then takes the full count.
    if (s.requests != shownRequests_) {
        // Only the lines not yet shown; the list keeps as many as the service does.
        const std::uint64_t fresh =
            std::min<std::uint64_t>(s.requests - shownRequests_, s.recent.size());
        for (std::size_t i = s.recent.size() - fresh; i < s.recent.size(); ++i)
            requestsList->addItem(toQ(s.recent[i]));
        // takeItem() hands over the item without deleting it, hence the delete; row 0 is the
        // oldest line.
        while (requestsList->count() > static_cast<int>(simulator::SimulatorService::kRecentLines))
            delete requestsList->takeItem(0);
        requestsList->scrollToBottom();
        shownRequests_ = s.requests;
    }
}

void SimulateWindow::showValues(const simulation::AreaBytes& area) {
    if (!device_) return;
    // The window's device takes over the area first, so the reads below and a later put() in
    // setHandValue() work on the values just received.
    device_->area() = area;
    areaView->showValues(area);
    const std::vector<SimObject>& objects = device_->objects();
    for (int r = 0; r < valuesTable->rowCount() && r < static_cast<int>(objects.size()); ++r) {
        const simulation::ReadResult read =
            device_->read(objects[static_cast<std::size_t>(r)].id,
                          {wire::property::PresentValue, wire::kNoArrayIndex});
        // A read that does not give exactly one value leaves the cell blank.
        const QString text = read.values.size() == 1 ? valueText(read.values.front()) : QString();
        if (QTableWidgetItem* item = valuesTable->item(r, 2); item && item->text() != text)
            item->setText(text);
    }
    showSnmpValues(area);
}

// The SNMP points' rows, as a manager reads them.
void SimulateWindow::showSnmpValues(const simulation::AreaBytes& area) {
    // Starts at the first row below the objects and runs on through both lists. device_ and
    // points_ are not tested here; showValues() has done so before calling.
    int r = static_cast<int>(device_->objects().size());
    for (const auto* list : {&points_->read, &points_->write})
        for (const simulation::AgentPoint& p : *list) {
            const QString text = valueText(simulation::readPoint(area, p));
            if (QTableWidgetItem* item = valuesTable->item(r, 2); item && item->text() != text)
                item->setText(text);
            // Counted even when the row has no item, or the following points would land one row
            // too high.
            ++r;
        }
}

void SimulateWindow::setHandValue() {
    const int row = valuesTable->currentRow();
    if (!device_ || row < 0) return;
    // Rows from the object count on are SNMP points: with 10 objects, row 12 is point index 2.
    if (row >= static_cast<int>(device_->objects().size())) {
        setSnmpHandValue(static_cast<std::size_t>(row) - device_->objects().size());
        return;
    }
    const SimObject& o = device_->objects()[static_cast<std::size_t>(row)];
    const std::optional<wire::Value> value = valueFromText(o, handValue->text());
    // Checked against the window's copy of the device: the same encoding and range as served.
    std::optional<wire::ServiceError> refused;
    if (value) {
        // Trial and local change in one: when put() refuses nothing, the window's device already
        // holds the value.
        refused = device_->put(o.id, *value);
    }
    if (!value || refused) {
        prompter_.error(this, toQ(state_.text(TextId::SimulateValueRefused)) + handValue->text());
        return;
    }
    // The service gets the value only after the window's own device has taken it.
    if (serving()) service_->put(o.id, *value);
    showValues(device_->area());
}

// As a manager's set would put it: the agent's own check first.
void SimulateWindow::setSnmpHandValue(std::size_t index) {
    const std::size_t reads = points_->read.size();
    // The index runs through the read points and then the write points: with 4 and 3 of them, 5 is
    // write point 1 and 7 is past the end.
    if (index >= reads + points_->write.size()) return;
    const simulation::AgentPoint& p =
        index < reads ? points_->read[index] : points_->write[index - reads];
    const std::optional<simulation::SnmpValue> value = valueFromText(p, handValue->text());
    // A result from checkPointValue() means the point refuses the value. The test has to come
    // before writePoint(), whose call below looks at no outcome.
    if (!value || simulation::checkPointValue(p, *value)) {
        prompter_.error(this, toQ(state_.text(TextId::SimulateValueRefused)) + handValue->text());
        return;
    }
    simulation::writePoint(device_->area(), p, *value);
    if (serving()) service_->put(p, *value);
    showValues(device_->area());
}

// Derives the controls and the line from serving(), so it has to be called after each change of
// that state.
void SimulateWindow::showStatus() {
    const bool on = serving();
    startButton->setEnabled(!on);
    stopButton->setEnabled(on);
    portBox->setEnabled(!on);
    snmpPortBox->setEnabled(!on);
    // A hand value goes into what is served; the files give the values a start begins with.
    setValueButton->setEnabled(on);
    handValue->setEnabled(on);
    if (on) {
        const QString address = QString::fromLatin1(kAddress);
        QString status = toQ(state_.text(TextId::SimulateServing)) +
                         QStringLiteral("%1:%2").arg(address).arg(servingPort());
        // The ports shown are those the service reports, not the boxes' values. With no SNMP port,
        // the service's reason takes its place.
        if (servingSnmpPort() != 0)
            status += toQ(state_.text(TextId::SimulateSnmpServing)) +
                      QStringLiteral("%1:%2").arg(address).arg(servingSnmpPort());
        else
            status +=
                toQ(state_.text(TextId::SimulateSnmpNotServed)) + toQ(service_->snmpProblem());
        statusLabel->setFullText(status);
    } else
        statusLabel->setFullText(refusal_.empty() ? toQ(state_.text(TextId::SimulateStopped))
                                                  : toQ(refusal_));
}

// Typed values are not saved anywhere, so closing is never refused; it only ends the serving
// first.
bool SimulateWindow::confirmDiscard() {
    stop();
    return true;
}

} // namespace lintara
