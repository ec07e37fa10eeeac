#pragma once

#include "core/area/ExchangeArea.h"
#include "ui/widgets/Dialog.h"
#include "ui/widgets/Style.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace lintara::simulation {
class AreaBytes;
class Device;
struct AgentPoints;
} // namespace lintara::simulation
namespace lintara::simulator {
class SimulatorService;
}

namespace lintara {

struct AppState;
class AreaMapView;
struct CommunicationSettings;
class Prompter;

// The virtual converter of the active configuration, served over BACnet/IP and SNMP on this
// machine: its BACnet objects and SNMP points with their live values, a value typed in as the
// other side would put it, and the requests it answered. The sockets are served from a thread
// of its own (the same loop as lintara-cli simulate, the SNMP agent loaded from the program's
// folder on start), so the window stays responsive however busy a client is; the window reads
// copies of the exchange area a few times a second.
class SimulateWindow : public Dialog {
    Q_OBJECT
public:
    SimulateWindow(AppState& state, Prompter& prompter, QWidget* parent = nullptr);
    ~SimulateWindow() override;

    // Reads and checks the active configuration and lists its objects; not serving yet.
    void load() override;
    void retranslate() override;

    // Serves the configuration, refused as lintara-cli simulate refuses it (the check's
    // message is shown).
    void start();
    void stop();
    bool serving() const;
    std::uint16_t servingPort() const;
    // The SNMP port served; 0 when SNMP is not (the status says why).
    std::uint16_t servingSnmpPort() const;
    // Shows the latest copy of the exchange area and the requests; the timer calls it.
    void refresh();
    // Puts the hand value into the selected object's or SNMP point's place.
    void setHandValue();

protected:
    bool confirmDiscard() override;

private:
    void prepare();
    void fillRows();
    void showStatus();
    void showValues(const simulation::AreaBytes& area);
    void showSnmpValues(const simulation::AreaBytes& area);
    void setSnmpHandValue(std::size_t index);

    AppState& state_;
    Prompter& prompter_;
    HeaderLabels header_;
    QLabel* portCaption = nullptr;
    QSpinBox* portBox = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* stopButton = nullptr;
    QLabel* snmpPortCaption = nullptr;
    QSpinBox* snmpPortBox = nullptr;
    ElidedLabel* statusLabel = nullptr;
    QTableWidget* valuesTable = nullptr;
    QLineEdit* handValue = nullptr;
    QPushButton* setValueButton = nullptr;
    QLabel* recentCaption = nullptr;
    QListWidget* requestsList = nullptr;
    QPushButton* closeButton = nullptr;
    QTimer* refreshTimer = nullptr;

    // The device as the configuration builds it (what start() serves), or the check's refusal.
    std::unique_ptr<simulation::Device> device_;
    // Its SNMP points, listed below the objects: read points, then write points.
    std::unique_ptr<simulation::AgentPoints> points_;
    std::unique_ptr<CommunicationSettings> settings_;
    std::string refusal_;
    std::uint16_t configuredPort_ = 0;
    std::uint64_t shownRequests_ = 0;
    std::unique_ptr<simulator::SimulatorService> service_;

    // The objects and, beside them, the map's picture of the area with the values served.
    void growForArea();
    QTabWidget* tabs = nullptr;
    QScrollArea* areaScroll = nullptr;
    AreaMapView* areaView = nullptr;
    area::AreaModel areaModel_;
};

} // namespace lintara
