// The virtual converter's window served to a BACnet/IP client of our own codec and to net-snmp's
// command-line tools over 127.0.0.1.
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Loopback.h"

#include "core/area/ConfigurationCheck.h"
#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"
#include "core/configuration/Configuration.h"
#include "core/shell/AppState.h"
#include "core/simulation/AgentPoints.h"
#include "core/simulation/Device.h"
#include "simulator/SimulatorService.h"
#include "ui/shell/SimulateWindow.h"
#include "ui/tables/AreaMapWindow.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
namespace wire = bacnet::wire;

const fs::path kFixtures = LINTARA_FIXTURES;
// Tests that want SNMP served set state().programDir to this folder before open(). The window
// looks there for lintara-snmp.so, as the status text in the last test shows.
const fs::path kSnmpModuleFolder = LINTARA_SNMP_MODULE_DIR;

// One net-snmp tool, SNMPv2c as "public", one try of at most 3 seconds: its standard output
// (the values alone), or "failed" with its exit code.
std::string snmpTool(const std::string& tool, std::uint16_t port, const std::string& rest) {
    // The shell runs this line, so rest should hold plain words such as an OID, a type letter and
    // a number. The tool ends each value with a newline, which stays in the result: a get of 1234
    // gives "1234\n".
    const std::string command = tool +
                                " -v2c -c public -Oqv -t 3 -r 0 127.0.0.1:" + std::to_string(port) +
                                " " + rest + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "failed to run";
    std::string out;
    // fgets takes at most 255 characters at a time, so a longer line arrives in pieces that the
    // loop joins again.
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    // pclose gives the wait status rather than the bare exit code: on Linux a tool that exits with
    // 1 yields "failed 256". It also waits for the tool, so it comes after the output has been
    // read to its end.
    const int status = ::pclose(pipe);
    return status == 0 ? out : "failed " + std::to_string(status);
}

// A test calls open() first and startServing() next; the served ports and the hand value button
// are of use after that. The window holds on to the state and prompter of the base class, and as a
// member of the derived class it is destroyed before them.
class SimulateWindowTest : public ActiveConfigurationTest {
protected:
    // The active configuration takes the files of a fixture; the window opens on it.
    void open(const char* fixture) {
        // The three files must be in place before the window loads. overwrite_existing matters
        // where the active configuration already has a file of that name, as copy_file would throw
        // there.
        for (const char* file : {"ParGen.xml", "SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"})
            fs::copy_file(kFixtures / fixture / file, state().activeConfiguration.path() / file,
                          fs::copy_options::overwrite_existing);
        window_ = std::make_unique<SimulateWindow>(state(), prompter);
        window_->load();
        EXPECT_EQ(child<QSpinBox>(window_, "portBox")->value(),
                  simulation::configuredBacnetPort(
                      loadConfiguration(state().activeConfiguration).communication));
        // The SNMP box does not start at the protocol's own 161, because ports below 1024 are
        // refused; see SnmpPortsThatNeedPrivilegesAreRefused.
        EXPECT_EQ(child<QSpinBox>(window_, "snmpPortBox")->value(), 1161);
        // Free ports: other programs on this machine may serve the configuration's.
        child<QSpinBox>(window_, "portBox")->setValue(0);
        // With 0 in a box the system picks the port, so tests must ask servingPort() and
        // servingSnmpPort() after the start and not read the boxes.
        child<QSpinBox>(window_, "snmpPortBox")->setValue(0);
    }
    // The SNMP point's OID with the scalar's ".0", as the configuration numbers it.
    std::string oidOf(const std::string& name) {
        // The points are built again from the configuration files, independently of the window.
        // The comparison below minds case: "flowtemp" is an SNMP point here, while "flowTemp" is a
        // BACnet object.
        const simulation::AgentPoints points =
            simulation::buildAgentPoints(loadConfiguration(state().activeConfiguration));
        for (const auto* list : {&points.read, &points.write})
            for (const simulation::AgentPoint& p : *list)
                if (p.name == name) return simulation::oidText(simulation::pointOid(p)) + ".0";
        // ADD_FAILURE marks the test as failed without ending it, so the caller goes on with an
        // empty OID.
        ADD_FAILURE() << "no SNMP point " << name;
        return {};
    }
    std::string status() {
        return child<ElidedLabel>(window_, "statusLabel")->fullText().toStdString();
    }
    // Clicks the button as a user would and expects success. A failed ASSERT leaves this helper
    // alone and not the calling test, so later failures in the same test may merely follow from
    // this one.
    void startServing() {
        QTest::mouseClick(child<QPushButton>(window_, "startButton"), Qt::LeftButton);
        ASSERT_TRUE(window_->serving()) << describeErrors();
        ASSERT_NE(window_->servingPort(), 0);
    }
    // Joins the recorded errors one to a line, for use as the message of an expectation: a failure
    // then prints what the window told the user.
    std::string describeErrors() const {
        std::string all;
        for (const std::string& e : prompter.errors()) all += e + "\n";
        return all;
    }
    // The object as the configuration builds it, and its row in the window's list.
    wire::ObjectId objectNamed(const std::string& name) {
        // This device is a second one, built just to look up the id. Values typed in or written
        // while serving do not show in it.
        const simulation::Device::Built built =
            simulation::Device::build(loadConfiguration(state().activeConfiguration));
        const simulation::SimObject* o = built.device.findByName(name);
        EXPECT_NE(o, nullptr) << name;
        // EXPECT_NE does not stop the helper, so the null pointer is caught here and a default id
        // returned.
        return o ? o->id : wire::ObjectId{};
    }
    // Column 0 ends in two spaces and the name. Including the spaces in the match keeps a name
    // from matching the tail of a longer one, and the match minds case, so "pumpRun" and "pumprun"
    // find different rows. A missing name fails the test and gives row 0.
    int rowNamed(const std::string& name) {
        auto* table = child<QTableWidget>(window_, "valuesTable");
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text().endsWith(QString::fromStdString("  " + name))) return r;
        ADD_FAILURE() << "no row for " << name;
        return 0;
    }
    // Refreshes before reading column 2. That counts as a refresh for the picture of the area too,
    // so a frame to be checked there must be looked at before this is called.
    QString shownValue(const std::string& name) {
        window_->refresh();
        return child<QTableWidget>(window_, "valuesTable")->item(rowNamed(name), 2)->text();
    }
    // The button acts on the table's current row, hence the selection first. It is disabled after
    // a stop, so this helper needs a window that is serving.
    void typeValue(const std::string& name, const QString& typed) {
        child<QTableWidget>(window_, "valuesTable")->setCurrentCell(rowNamed(name), 0);
        child<QLineEdit>(window_, "handValue")->setText(typed);
        QTest::mouseClick(child<QPushButton>(window_, "setValueButton"), Qt::LeftButton);
    }

    // Null until open(). googletest makes a new fixture object for each test, so no window or port
    // carries over.
    std::unique_ptr<SimulateWindow> window_;
};

// Follows a value from the hand value field to the client's read. The numbers have exact binary
// forms, so they can be compared without a tolerance.
TEST_F(SimulateWindowTest, AValueTypedInIsWhatABacnetClientReads) {
    open("clean");
    startServing();
    struct Case {
        const char* object;
        const char* typed;
        wire::Value read;
        const char* shown;
    };
    // The spaces around 21.5 are dropped on the way in. "spare" is stored as a whole number but
    // read as a Real, and the last case replaces the value of the first.
    const Case cases[] = {
        {"flowTemp", " 21.5 ", wire::Real{21.5F}, "21.5"},  // a float of 4 bytes
        {"pumpRun", "1", wire::Enumerated{1}, "1"},         // one bit
        {"spare", "300", wire::Real{300.0F}, "300"},        // a whole number of 2 bytes
        {"flowTemp", "-0.25", wire::Real{-0.25F}, "-0.25"}, // typed over again
    };
    BacnetClient client(window_->servingPort());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + c.typed);
        typeValue(c.object, QString::fromLatin1(c.typed));
        // Errors are not cleared between cases, so one refusal fails the cases after it as well.
        EXPECT_TRUE(prompter.errors().empty()) << describeErrors();
        // Shown at once, before and after the serving loop took it.
        EXPECT_EQ(shownValue(c.object), QString::fromLatin1(c.shown));
        EXPECT_EQ(client.readPresentValue(objectNamed(c.object)), std::optional(c.read));
        EXPECT_EQ(shownValue(c.object), QString::fromLatin1(c.shown));
    }
    // Each of the four cases makes one read, and the refresh in the last shownValue() has brought
    // the list up to date.
    EXPECT_GE(child<QListWidget>(window_, "requestsList")->count(), 4) << "every request is listed";
}

// "spare" has two bytes for a whole number from 0 to 65535. So 2.5 fails for its fraction, -1 and
// 70000 for their range, and the other two because they are no numbers.
TEST_F(SimulateWindowTest, AValueItsPlaceCannotHoldIsRefusedAndNotServed) {
    open("clean");
    startServing();
    BacnetClient client(window_->servingPort());
    // A known value goes in first. If a refused text reached the area after all, the client would
    // read something other than 7.
    typeValue("spare", "7");
    ASSERT_TRUE(prompter.errors().empty()) << describeErrors();
    for (const char* typed : {"2.5", "-1", "70000", "warm", ""}) {
        SCOPED_TRACE(typed);
        // Cleared each time so that the single error expected below belongs to this text.
        prompter.messages.clear();
        typeValue("spare", QString::fromLatin1(typed));
        ASSERT_EQ(prompter.errors().size(), 1u);
        // The message ends with the text as typed; for the empty text it is the bare sentence.
        EXPECT_EQ(prompter.errors()[0],
                  state().text(TextId::SimulateValueRefused) + std::string(typed));
        EXPECT_EQ(client.readPresentValue(objectNamed("spare")),
                  std::optional<wire::Value>(wire::Real{7.0F}));
    }
}

// The opposite way to the typed values: the client writes, and the window learns of it at its next
// refresh.
TEST_F(SimulateWindowTest, ABacnetWriteShowsInTheValueList) {
    open("clean");
    startServing();
    // Read before the write as well, so that 42.5 is known to come from the client.
    EXPECT_EQ(shownValue("setpoint"), QStringLiteral("0"));
    BacnetClient client(window_->servingPort());
    ASSERT_TRUE(client.write(objectNamed("setpoint"), wire::Real{42.5F}));
    EXPECT_EQ(shownValue("setpoint"), QStringLiteral("42.5"));
    auto* requests = child<QListWidget>(window_, "requestsList");
    ASSERT_GE(requests->count(), 1);
    // New requests are added at the bottom, so the last item is the write.
    EXPECT_FALSE(requests->item(requests->count() - 1)->text().isEmpty());
}

// The picture of the area shows each byte's value and frames the bytes a request changed,
// until a refresh finds them unchanged.
TEST_F(SimulateWindowTest, ThePictureOfTheAreaShowsWhereARequestLanded) {
    open("clean");
    startServing();
    window_->show();
    child<QTabWidget>(window_, "tabs")->setCurrentIndex(1);
    auto* view = child<AreaMapView>(window_, "areaView");
    const auto in = area::Direction::SnmpToBacnet, out = area::Direction::BacnetToSnmp;
    // Whether the byte's cell is framed, by the colour at its inner left edge as drawn.
    const auto framed = [&](area::Direction d, int byte) {
        const QImage image = view->grab().toImage();
        const QRectF cell = view->geometry().byteRect(d, byte);
        // Half a frame's width inside the cell and at mid height, the point lies in the middle of
        // the frame's left stroke, away from the value in the cell's centre.
        const QPointF edge(cell.left() + AreaMapGeometry::kChangedFrame / 2, cell.center().y());
        // The grabbed image counts device pixels while the geometry counts logical ones. At a
        // ratio of 2 the point (10, 8) is found at pixel (20, 16).
        return image.pixelColor((edge * image.devicePixelRatio()).toPoint()) == changedColour();
    };
    const auto byteShown = [&](area::Direction d, int byte) {
        // -1 stands for a view without values; it cannot be mistaken for a byte, which is 0 to
        // 255.
        return view->values() ? int{view->values()->bytes().byte(d, byte)} : -1;
    };
    // The first refresh gives the picture its starting values, against which later ones are
    // compared.
    window_->refresh();
    ASSERT_TRUE(view->values());
    EXPECT_FALSE(framed(out, 10));

    BacnetClient client(window_->servingPort());
    ASSERT_TRUE(client.write(objectNamed("setpoint"), wire::Real{42.5F})); // 0x422A0000
    window_->refresh();
    struct Byte {
        area::Direction direction;
        int byte;
        int value;
        bool framed;
    };
    // The setpoint lies in bytes 8 to 11 with the low byte first: 00 00 2A 42. Byte 8 was written
    // too but was 0 before, so it gets no frame: a changed value counts, not a write. Byte 10 of
    // the other direction belongs to a separate area and stays 0.
    const std::vector<Byte> afterWrite = {
        {out, 8, 0x00, false}, {out, 10, 0x2A, true}, {out, 11, 0x42, true}, {in, 10, 0, false}};
    for (const Byte& b : afterWrite) {
        SCOPED_TRACE(b.byte);
        EXPECT_EQ(byteShown(b.direction, b.byte), b.value);
        EXPECT_EQ(framed(b.direction, b.byte), b.framed);
    }
    // The tip gives the byte in hexadecimal and decimal; 0x42 is 66.
    EXPECT_TRUE(view->toolTipAt(view->geometry().byteRect(out, 11).center())
                    .endsWith(QString::fromStdString(state().text(TextId::SimulateByteValue)) +
                              "0x42 (66)"));
    // This refresh compares with the one just before it, so the frame goes while the value stays.
    window_->refresh();
    EXPECT_FALSE(framed(out, 11)) << "nothing changed since";
    EXPECT_EQ(byteShown(out, 11), 0x42);

    // A value typed in shows at once: 300 in the two bytes of "spare".
    typeValue("spare", "300");
    ASSERT_TRUE(prompter.errors().empty()) << describeErrors();
    // 300 is 0x012C, stored as 2C and then 01. No refresh is called here: setting the value must
    // have updated the picture by itself.
    EXPECT_EQ(byteShown(in, 12), 0x2C);
    EXPECT_EQ(byteShown(in, 13), 0x01);
    EXPECT_TRUE(framed(in, 12));
    EXPECT_FALSE(framed(out, 11));
    // After a request the serving loop has taken it: the next refresh finds nothing new.
    ASSERT_TRUE(client.readPresentValue(objectNamed("spare")));
    window_->refresh();
    EXPECT_FALSE(framed(in, 12));
    EXPECT_EQ(byteShown(in, 12), 0x2C);
}

TEST_F(SimulateWindowTest, TheRecentRequestsAreTheLastOnesAndBounded) {
    open("clean");
    startServing();
    BacnetClient client(window_->servingPort());
    auto* requests = child<QListWidget>(window_, "requestsList");
    // Taken from the service, so the test follows if the bound is changed.
    constexpr std::size_t kBound = simulator::SimulatorService::kRecentLines;
    const wire::ObjectId flowTemp = objectNamed("flowTemp");
    // Refreshed between requests too, so that the list's own trimming is exercised.
    for (std::size_t i = 0; i < kBound + 25; ++i) {
        ASSERT_TRUE(client.readPresentValue(flowTemp));
        if (i % 50 == 0) window_->refresh();
    }
    // A different kind of request comes last, so that the newest line can be told from the older
    // reads.
    ASSERT_TRUE(client.write(objectNamed("setpoint"), wire::Real{1.0F}));
    window_->refresh();
    // With kBound + 25 reads and one write, the 26 oldest lines must have gone.
    EXPECT_EQ(requests->count(), static_cast<int>(kBound));
    EXPECT_TRUE(requests->item(requests->count() - 1)->text().startsWith("WriteProperty"));
    EXPECT_TRUE(requests->item(0)->text().startsWith("ReadProperty"));
}

TEST_F(SimulateWindowTest, StopFreesThePortAndStartServesAgain) {
    open("clean");
    // 0 is the answer for a window that is not serving.
    EXPECT_EQ(window_->servingPort(), 0);
    // The port typed in is the one served.
    const std::uint16_t port = freePort();
    child<QSpinBox>(window_, "portBox")->setValue(port);
    startServing();
    EXPECT_EQ(window_->servingPort(), port);
    const wire::ObjectId flowTemp = objectNamed("flowTemp");
    ASSERT_TRUE(BacnetClient(port).readPresentValue(flowTemp));
    // Checked while serving, so that the same question after the stop proves something.
    EXPECT_FALSE(portFree(port));
    QTest::mouseClick(child<QPushButton>(window_, "stopButton"), Qt::LeftButton);
    EXPECT_FALSE(window_->serving());
    EXPECT_TRUE(portFree(port));
    EXPECT_TRUE(child<QPushButton>(window_, "startButton")->isEnabled());
    // Without serving there is nothing for a hand value to go into, so the button is off until the
    // next start.
    EXPECT_FALSE(child<QPushButton>(window_, "setValueButton")->isEnabled());
    // Closing the window stops serving too.
    startServing();
    const std::uint16_t again = window_->servingPort();
    // The requests of each serving are listed, the new ones below the old.
    ASSERT_TRUE(BacnetClient(again).readPresentValue(flowTemp));
    window_->refresh();
    // One read before the stop and one after it. The test does not refresh between the first read
    // and the stop, so this also shows that stopping loses no lines.
    EXPECT_EQ(child<QListWidget>(window_, "requestsList")->count(), 2);
    // reject() is how a Qt dialog leaves on Escape.
    window_->reject();
    EXPECT_FALSE(window_->serving());
    EXPECT_TRUE(portFree(again));
}

TEST_F(SimulateWindowTest, ARefusedConfigurationShowsTheChecksMessage) {
    open("faulty");
    // The expected text comes from the check itself, so rewording it does not break this test. The
    // kind of output and the limit on errors must be those the window uses, or the two texts could
    // differ.
    const Outcome checked = area::checkBeforeWriting(loadConfiguration(state().activeConfiguration),
                                                     area::Output::Image, state().catalogue,
                                                     area::kErrorsShownInAWindow);
    // Guards the fixture: if its files passed the check, the rest would prove nothing.
    ASSERT_FALSE(checked.ok);
    // Clicked directly, because startServing() would fail when the start is refused.
    QTest::mouseClick(child<QPushButton>(window_, "startButton"), Qt::LeftButton);
    EXPECT_FALSE(window_->serving());
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_EQ(prompter.errors()[0], checked.message);
    EXPECT_EQ(child<ElidedLabel>(window_, "statusLabel")->fullText().toStdString(),
              checked.message);
}

TEST_F(SimulateWindowTest, SnmpIsServedBesideBacnetOverOneArea) {
    state().programDir = kSnmpModuleFolder;
    open("clean");
    startServing();
    const std::uint16_t snmp = window_->servingSnmpPort();
    ASSERT_NE(snmp, 0) << status();
    EXPECT_EQ(status(), "Serving BACnet/IP on 127.0.0.1:" + std::to_string(window_->servingPort()) +
                            "; SNMP on 127.0.0.1:" + std::to_string(snmp));
    // The points are listed below the objects, by their OIDs and places.
    auto* table = child<QTableWidget>(window_, "valuesTable");
    // Points and objects share one table and differ here by case alone: "flowtemp" is the SNMP row
    // and "flowTemp" the BACnet one.
    EXPECT_EQ(table->item(rowNamed("flowtemp"), 0)->text().toStdString(),
              "SNMP " + oidOf("flowtemp") + "  flowtemp");
    // A place reads as byte, bit and number of bits: 0.0 /32 is the four bytes from byte 0, and
    // 4.3 /1 is bit 3 of byte 4.
    EXPECT_EQ(table->item(rowNamed("flowtemp"), 1)->text(),
              QStringLiteral("SNMP \u2192 BACnet  0.0  /32"));
    EXPECT_EQ(table->item(rowNamed("pumprun"), 1)->text(),
              QStringLiteral("SNMP \u2192 BACnet  4.3  /1"));
    EXPECT_GT(rowNamed("pumprun"), rowNamed("pumpRun"));

    // A manager's set shows on both sides of the area and among the requests.
    ASSERT_EQ(snmpTool("snmpset", snmp, oidOf("pumprun") + " i 1"), "1\n");
    EXPECT_EQ(shownValue("pumprun"), QStringLiteral("1"));
    EXPECT_EQ(shownValue("pumpRun"), QStringLiteral("1"));
    auto* requests = child<QListWidget>(window_, "requestsList");
    ASSERT_GE(requests->count(), 1);
    EXPECT_EQ(requests->item(requests->count() - 1)->text(),
              QStringLiteral("SNMP v2c set pumprun.0 = 1"));

    // A hand value goes into the point's place as a set would, or is refused as a set would be.
    struct Case {
        const char* point;
        const char* typed;
        const char* read; // what a manager reads afterwards
        bool refused;
    };
    // The order counts: a refused case expects the value an earlier one left. "2" for pumprun
    // leaves the 0 of the second case, and "warm" and "1.5" leave the -7. Unlike "spare", an Int
    // point takes negative numbers.
    const Case cases[] = {
        {"flowtemp", " 1234 ", "1234", false}, {"pumprun", "0", "0", false},
        {"flowtemp", "-7", "-7", false},       {"pumprun", "2", "0", true}, // one bit
        {"flowtemp", "warm", "-7", true}, // an Int point takes numbers
        {"flowtemp", "1.5", "-7", true},  // whole ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.point) + " " + c.typed);
        prompter.messages.clear();
        typeValue(c.point, QString::fromLatin1(c.typed));
        if (c.refused) {
            ASSERT_EQ(prompter.errors().size(), 1u);
            EXPECT_EQ(prompter.errors()[0],
                      state().text(TextId::SimulateValueRefused) + std::string(c.typed));
        } else {
            EXPECT_TRUE(prompter.errors().empty()) << describeErrors();
        }
        EXPECT_EQ(shownValue(c.point), QString::fromLatin1(c.read));
        EXPECT_EQ(snmpTool("snmpget", snmp, oidOf(c.point)), std::string(c.read) + "\n");
    }
}

TEST_F(SimulateWindowTest, StopThenStartServesSnmpAgain) {
    state().programDir = kSnmpModuleFolder;
    open("clean");
    // Two different values, so the second round cannot pass on what the first one left behind.
    for (const char* value : {"5", "6"}) {
        SCOPED_TRACE(value);
        startServing();
        // Asked anew in each round: the box holds 0, so the second start may get another port.
        const std::uint16_t snmp = window_->servingSnmpPort();
        ASSERT_NE(snmp, 0) << status();
        ASSERT_EQ(snmpTool("snmpset", snmp, oidOf("flowtemp") + " i " + value),
                  std::string(value) + "\n");
        EXPECT_EQ(shownValue("flowtemp"), QString::fromLatin1(value));
        QTest::mouseClick(child<QPushButton>(window_, "stopButton"), Qt::LeftButton);
        EXPECT_EQ(window_->servingSnmpPort(), 0);
        // The stop must give the port back as well as report 0.
        EXPECT_TRUE(portFree(snmp));
    }
}

TEST_F(SimulateWindowTest, SnmpPortsThatNeedPrivilegesAreRefused) {
    state().programDir = kSnmpModuleFolder;
    open("clean");
    // The lowest port, SNMP's own port and the last one that needs privileges; 1024 would be the
    // first ordinary one.
    for (const int port : {1, 161, 1023}) {
        SCOPED_TRACE(port);
        prompter.messages.clear();
        child<QSpinBox>(window_, "snmpPortBox")->setValue(port);
        QTest::mouseClick(child<QPushButton>(window_, "startButton"), Qt::LeftButton);
        // BACnet is not served alone in this case: a refused port stops the whole start, whereas a
        // missing module does not.
        EXPECT_FALSE(window_->serving());
        ASSERT_EQ(prompter.errors().size(), 1u);
        EXPECT_EQ(prompter.errors()[0],
                  state().text(TextId::SimulateSnmpPortRefused) + std::to_string(port));
    }
}

TEST_F(SimulateWindowTest, WithoutTheModuleBacnetIsServedAloneAndTheStatusSaysWhy) {
    // An existing but empty folder inside the test's own directory, so it is the module that is
    // missing and not the folder.
    state().programDir = dir() / "programs";
    fs::create_directories(state().programDir);
    open("clean");
    startServing();
    EXPECT_EQ(window_->servingSnmpPort(), 0);
    EXPECT_EQ(status(), "Serving BACnet/IP on 127.0.0.1:" + std::to_string(window_->servingPort()) +
                            "; SNMP not served: the SNMP module " +
                            (state().programDir / "lintara-snmp.so").string() + " is missing");
    // The missing module is told in the status line alone; it raises no error message.
    EXPECT_TRUE(prompter.errors().empty()) << describeErrors();
    ASSERT_TRUE(BacnetClient(window_->servingPort()).readPresentValue(objectNamed("flowTemp")));
}

} // namespace
} // namespace lintara::test
