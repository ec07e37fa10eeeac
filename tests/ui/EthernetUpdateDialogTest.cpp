// The Ethernet update dialog: device search, the two pages, the request and the updater.
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/FakeDeviceNetwork.h"
#include "support/Modal.h"

#include "core/product/ProductTypes.h"
#include "ui/widgets/PictureButton.h"
#include "ui/update/DeviceUpdate.h"
#include "ui/update/EthernetUpdateDialog.h"
#include "core/update/UpdateRequest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <csignal>
#include <functional>
#include <fstream>
#include <thread>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using Device = FakePinger::Device;

// Runs the device search alone against a fake pinger and clock, then drives the whole dialog
// through the main window and checks labels, settings, error messages and the files the updater
// leaves. The fixture hands its fakes to the dialog's opener but keeps raw pointers to them, so a
// test can choose how the device behaves before opening the dialog. A dialog test queues a
// callback for the next modal window, opens the dialog and acts inside the callback; messages and
// files are checked once the dialog has closed. The options page opens only after a successful
// ping followed by Next, which findDevice does for most tests.
std::string str(const QString& text) { return text.toUtf8().toStdString(); }

TEST(DeviceSearch, FollowsTheDevicesAnswers) {
    struct Case {
        const char* name;
        Device device;
        SearchOutcome outcome;
        // Tells a system with no way to ping from a failed send: both are an Error, but only the
        // first sets this flag, and only the first brings an additional message in the dialog.
        bool unavailable;
        std::string message;
    };
    const Case cases[] = {
        {"answers", Device::Answers, SearchOutcome::Found, false, ""},
        {"silent", Device::Silent, SearchOutcome::NotFound, false, ""},
        {"empty replies", Device::AnswersEmpty, SearchOutcome::NotFound, false, ""},
        {"send fails", Device::SendFails, SearchOutcome::Error, false, "network is unreachable"},
        {"no way to ping", Device::Unavailable, SearchOutcome::Error, true, "no ICMP here"},
        {"network error", Device::LaterFails, SearchOutcome::Error, false, "host is down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pinger and clock for each row keep its recorded addresses, payloads and time out
        // of the next row.
        FakePinger pinger;
        pinger.device = c.device;
        FakeClock clock;
        // Both times are read from the fake clock, so took is how long the search waited on that
        // clock, not how long the test ran.
        const auto start = clock.time;
        const SearchResult result = searchDevice(pinger, clock, "127.0.0.1");
        const auto took = clock.time - start;
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.pingUnavailable, c.unavailable);
        EXPECT_EQ(result.message, c.message);
        // The typed text has to reach the pinger as four bytes in the order typed. This loop and
        // the next check whatever was sent, so they also pass for a row that recorded nothing.
        for (const auto& address : pinger.addresses)
            EXPECT_EQ(address, (std::array<std::uint8_t, 4>{127, 0, 0, 1}));
        for (const auto& payload : pinger.payloads) EXPECT_EQ(payload, "127.0.0.1");
        // A device that answers ends the search early, after exactly kRepliesWanted requests,
        // instead of using up the time limit.
        if (c.outcome == SearchOutcome::Found) {
            EXPECT_EQ(result.requestsSent, kRepliesWanted);
            EXPECT_LT(took, 1000ms);
        }
        if (c.outcome == SearchOutcome::NotFound) {
            // Until more than 10 s have passed, one request at most every 400 ms.
            EXPECT_GT(took, kSearchTimeLimit);
            // A request that starts just before the limit may still wait its whole echo timeout,
            // so the search may overrun by that much, with 20 ms of slack.
            EXPECT_LE(took, kSearchTimeLimit + kEchoTimeout + 20ms);
            EXPECT_GE(result.requestsSent, 20);
            // At one request every 400 ms, 10 s hold 10000 / 400 = 25 of them, and the one sent at
            // the very start makes 26. The lower bound of 20 allows an average gap of about 500
            // ms.
            EXPECT_LE(result.requestsSent, 26);
        }
    }
}

TEST(DeviceSearch, SendsNothingToAnAddressThatIsNotDottedDecimal) {
    // Each text fails in its own way: too few parts, options after a valid address, a name as a
    // part, a hexadecimal part, a part above 255 and a leading space.
    for (const char* typed : {"127.0.0", "127.0.0.1 -c 9", "localhost.0.0.1", "0x7f.0.0.1",
                              "127.0.0.256", " 127.0.0.1"}) {
        SCOPED_TRACE(typed);
        FakePinger pinger;
        FakeClock clock;
        EXPECT_EQ(searchDevice(pinger, clock, typed).outcome, SearchOutcome::Error);
        // The empty record shows that the text was refused before anything was sent, so the Error
        // does not come from the network.
        EXPECT_TRUE(pinger.addresses.empty());
    }
}

TEST(DeviceSearch, FindsTheLoopbackAddressWithTheSystemsPinger) {
    auto pinger = makeSystemPinger();
    EventLoopClock clock;
    const SearchResult result = searchDevice(*pinger, clock, "127.0.0.1");
    // Where the system gives this process no way to ping, the test is skipped. An Error of another
    // kind goes on to the expectations below and fails there.
    if (result.outcome == SearchOutcome::Error && result.pingUnavailable)
        GTEST_SKIP() << result.message;
    EXPECT_EQ(result.outcome, SearchOutcome::Found) << result.message;
    EXPECT_EQ(result.requestsSent, kRepliesWanted);
}

// The same pinger serves all showings of one test. That is why tests set pinger_->device between
// showings, and why the recorded addresses gather over a whole loop.
class EthernetUpdate : public ActiveConfigurationTest {
protected:
    // The raw pointers have to be taken before the moves, since both unique_ptrs are empty
    // afterwards. The opener then owns the fakes, so pinger_ and clock_ are valid only as long as
    // it lives.
    UpdateDialogOpener updateDialogOpener() override {
        auto pinger = std::make_unique<FakePinger>();
        auto clock = std::make_unique<FakeClock>();
        pinger_ = pinger.get();
        clock_ = clock.get();
        return deviceUpdateOpener(prompter, std::move(pinger), std::move(clock));
    }
    void SetUp() override {
        ActiveConfigurationTest::SetUp();
        // Firmware is ticked when the dialog opens; the update needs its file.
        fs::create_directories(state().masterDir);
        writeBytes(firmwareFile(state().masterDir), "firmware");
    }

    // Opens the dialog as "Update Device" does, acts on it, then closes it.
    void showing(BacnetMode mode, const std::function<void(EthernetUpdateDialog&)>& act) {
        // The callback is queued first because showUpdateDialog returns only when the dialog has
        // closed. By then act has run, so act may capture the test's locals by reference and the
        // test can check them right after showing.
        onNextModal<EthernetUpdateDialog>([act](EthernetUpdateDialog* d) {
            act(*d);
            d->reject();
        });
        main().showUpdateDialog(mode);
    }
    // setText bypasses key handling and validators, so the dot key's behaviour plays no part here
    // and a part such as 1x gets into the edit unchanged.
    void typeAddress(EthernetUpdateDialog& d, const std::array<const char*, 4>& parts) {
        for (int i = 0; i < 4; ++i)
            child<QLineEdit>(d, "addressEdit", i)->setText(QString::fromUtf8(parts[i]));
    }
    // Needs a pinger whose device answers. The dialog must be on the address page, as at the start
    // of a showing or after Back. The ASSERT returns from this helper only; the caller's next
    // steps still run.
    void findDevice(EthernetUpdateDialog& d) {
        typeAddress(d, {"127", "0", "0", "1"});
        QTest::mouseClick(child<QPushButton>(d, "pingButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "nextButton"), Qt::LeftButton);
        ASSERT_TRUE(d.onOptionsPage());
    }
    std::string text(TextId entry) { return state().text(entry); }
    fs::path installUpdater(const char* program) {
        const fs::path to = updaterProgram(dir());
        // copy_file carries the program's permissions over, so the copy can be executed. It throws
        // if the target already exists, so a test calls this once or removes the old updater
        // first.
        fs::copy_file(program, to);
        return to;
    }

    // An updater that is a shell script, for the ways an updater can end.
    void installScript(const std::string& script) {
        const fs::path to = updaterProgram(dir());
        writeBytes(to, "#!/bin/sh\n" + script + "\n");
        // A newly written file is not executable, and the #! line takes effect only when the file
        // itself is executed.
        fs::permissions(to, fs::perms::owner_all);
    }
    std::string updateResult(EthernetUpdateDialog& d) {
        return str(child<QLabel>(d, "updateResult")->text());
    }

    // Not owned, and null until updateDialogOpener has run.
    FakePinger* pinger_ = nullptr;
    FakeClock* clock_ = nullptr;
};

TEST_F(EthernetUpdate, OpensOnTheAddressPageWithTheRememberedAddress) {
    state().settings.lastIpAddress = "192.168.2.205";
    showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
        EXPECT_EQ(d.size(), QSize(350, 233));
        EXPECT_EQ(str(d.windowTitle()), "Update Firmware from Etherner (UDP)");
        EXPECT_EQ(str(child<QLabel>(d, "addressLabel")->text()),
                  "Insert the IP Address of  GX30276");
        EXPECT_EQ(str(d.typedAddress()), "192.168.2.205");
        EXPECT_TRUE(child<QLineEdit>(d, "addressEdit", 0)->isVisible());
        EXPECT_FALSE(d.onOptionsPage());
        EXPECT_FALSE(child<QPushButton>(d, "updateButton")->isVisible());
        EXPECT_TRUE(child<QLabel>(d, "pingResult")->text().isEmpty());
    });
    // An address of three parts leaves the edits as they were.
    state().settings.lastIpAddress = "10.1.2";
    // The first showing's text can still be here only because the edits keep their contents from
    // one showing to the next.
    showing(BacnetMode::Ip,
            [&](EthernetUpdateDialog& d) { EXPECT_EQ(str(d.typedAddress()), "192.168.2.205"); });
    EXPECT_TRUE(pinger_->addresses.empty()) << "opening never pings";
}

TEST_F(EthernetUpdate, PingShowsTheOutcomeAndNextNeedsAFoundDevice) {
    struct Case {
        const char* name;
        Device device;
        // Fourth part of the typed address. With 1x the fake device would still answer, so that
        // row's failure comes from the text alone.
        const char* lastPart;
        TextId entry;
        QColor colour;
        bool nextOpensOptions;
        // Errors in the order they appear. Ping adds one only when there is no way to ping;
        // DeviceNotInNetwork comes from pressing Next without a found device. The row with no way
        // to ping therefore expects two, the other failing rows one.
        std::vector<std::string> errors;
    };
    const QColor green(0, 128, 0), red(255, 0, 0);
    const Case cases[] = {
        {"found", Device::Answers, "1", TextId::DeviceFound, green, true, {}},
        {"not found",
         Device::Silent,
         "1",
         TextId::DeviceNotFound,
         red,
         false,
         {text(TextId::DeviceNotInNetwork)}},
        {"bad address",
         Device::Answers,
         "1x",
         TextId::CheckIpAddress,
         red,
         false,
         {text(TextId::DeviceNotInNetwork)}},
        {"no way to ping",
         Device::Unavailable,
         "1",
         TextId::CheckIpAddress,
         red,
         false,
         {text(TextId::PingUnavailable) + "no ICMP here", text(TextId::DeviceNotInNetwork)}},
        {"network error",
         Device::SendFails,
         "1",
         TextId::CheckIpAddress,
         red,
         false,
         {text(TextId::DeviceNotInNetwork)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        pinger_->device = c.device;
        state().settings.lastIpAddress = "192.168.2.205";
        showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
            typeAddress(d, {"127", "0", "0", c.lastPart});
            QTest::mouseClick(child<QPushButton>(d, "pingButton"), Qt::LeftButton);
            EXPECT_EQ(str(child<QLabel>(d, "pingResult")->text()), text(c.entry));
            EXPECT_EQ(child<QLabel>(d, "pingResult")->palette().color(QPalette::WindowText),
                      c.colour);
            QTest::mouseClick(child<QPushButton>(d, "nextButton"), Qt::LeftButton);
            EXPECT_EQ(d.onOptionsPage(), c.nextOpensOptions);
            EXPECT_EQ(child<QCheckBox>(d, "firmwareBox")->isVisible(), c.nextOpensOptions);
            EXPECT_EQ(child<QPushButton>(d, "nextButton")->isVisible(), !c.nextOpensOptions);
        });
        EXPECT_EQ(prompter.errors(), c.errors);
        // Only Next after a found device remembers the address.
        EXPECT_EQ(state().settings.lastIpAddress,
                  c.nextOpensOptions ? "127.0.0.1" : "192.168.2.205");
    }
    // Gathered over all rows, including the one with 1x: that text must not have been sent as some
    // other address.
    for (const auto& address : pinger_->addresses)
        EXPECT_EQ(address, (std::array<std::uint8_t, 4>{127, 0, 0, 1}));
}

TEST_F(EthernetUpdate, ADotMovesAlongTheFirstThreeParts) {
    showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
        typeAddress(d, {"", "", "", ""});
        // The dot's effect is judged by which edit has the focus, so the first one is given it
        // explicitly.
        child<QLineEdit>(d, "addressEdit", 0)->setFocus();
        QTest::keyClicks(child<QLineEdit>(d, "addressEdit", 0), "127");
        // Parts 1 and 2 are empty when their dot is typed, so the focus moves on whether or not
        // the part has been filled in.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(child<QLineEdit>(d, "addressEdit", i), '.');
            EXPECT_EQ(d.focusWidget(), child<QLineEdit>(d, "addressEdit", i + 1));
        }
        // In the last part the dot is ordinary text. The parts 127, empty, empty and "1." joined
        // with dots give "127...1.".
        QTest::keyClicks(child<QLineEdit>(d, "addressEdit", 3), "1.");
        EXPECT_EQ(str(d.typedAddress()), "127...1.");
    });
}

TEST_F(EthernetUpdate, EveryShowingNeedsANewPingButTheBoxesAreKept) {
    showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
        findDevice(d);
        for (QCheckBox* box :
             {child<QCheckBox>(d, "firmwareBox"), child<QCheckBox>(d, "readFirmwareBox"),
              child<QCheckBox>(d, "configurationBox"), child<QCheckBox>(d, "readConfigurationBox")})
            EXPECT_TRUE(box->isChecked());
        child<QCheckBox>(d, "readFirmwareBox")->setChecked(false);
        child<QCheckBox>(d, "configurationBox")->setChecked(false);
    });
    showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
        EXPECT_FALSE(d.onOptionsPage());
        // The ping of the first showing no longer counts, although the same address is still in
        // the edits.
        EXPECT_FALSE(d.deviceFound());
        QTest::mouseClick(child<QPushButton>(d, "nextButton"), Qt::LeftButton);
        EXPECT_FALSE(d.onOptionsPage());
        // The boxes can be read from the address page, since isChecked does not depend on whether
        // a box is visible.
        EXPECT_TRUE(child<QCheckBox>(d, "firmwareBox")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "readFirmwareBox")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "configurationBox")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "readConfigurationBox")->isChecked());
    });
    // The single error comes from Next in the second showing; the first showing, which had its
    // ping, adds none.
    EXPECT_EQ(prompter.errors(), std::vector<std::string>{text(TextId::DeviceNotInNetwork)});
}

TEST_F(EthernetUpdate, UpdateDeviceHandsTheRequestToTheUpdater) {
    // This program records the request it finds as request_seen.xml, so the test compares what
    // reached the updater and not merely what the dialog meant to send.
    installUpdater(LINTARA_RECORD_REQUEST_PROGRAM);
    // An MS/TP configuration: its BACnet type reaches the request's protection code.
    writeBytes(state().activeConfiguration.communicationFile(),
               "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_Baudrate>3</"
               "BACnet_Ser_Baudrate><BACnet_Ser_DEV_IDE>1234</BACnet_Ser_DEV_IDE></Par_Gen>");
    // Opened with the main window's button instead of showing(), so the BACnet mode comes from the
    // file written above and is not passed in by the test.
    onNextModal<EthernetUpdateDialog>([&](EthernetUpdateDialog* d) {
        findDevice(*d);
        child<QCheckBox>(d, "readConfigurationBox")->setChecked(false);
        QTest::mouseClick(child<QPushButton>(d, "updateButton"), Qt::LeftButton);
        EXPECT_TRUE(d->onOptionsPage()) << "the dialog stays open after the update";
        d->reject();
    });
    QTest::mouseClick(main().button(Step::UpdateDevice), Qt::LeftButton);

    // Fields not set here keep the defaults of UpdateRequest, which have to agree with the three
    // boxes that stay ticked.
    UpdateRequest expected;
    expected.deviceAddress = "127.0.0.1";
    expected.bacnetType = 1;
    expected.readBackConfiguration = false;
    expected.firmwareFile = dir() / "MASTER" / "sim30276.sim";
    expected.configurationImage = dir() / "PROJECTS" / "Plant" / "bin" / "bank1.bin";
    EXPECT_EQ(readBytes(dir() / "request_seen.xml"), updateRequestXml(expected));
    // Checked separately because expected goes through the same updateRequestXml: a wrong
    // protection code would change both sides of the comparison above alike.
    EXPECT_THAT(readBytes(dir() / "request_seen.xml"),
                HasSubstr(std::string(maker::kProtectionCodeBacnetMstp)));
    EXPECT_TRUE(prompter.messages.empty());
}

// A system-wide install keeps its programs in a folder its users cannot write and their data
// elsewhere: the updater comes from the program folder and runs in the data folder, where the
// request is.
TEST_F(EthernetUpdate, TheUpdaterComesFromTheProgramFolderAndRunsInTheDataFolder) {
    const fs::path programs = dir() / "programs";
    fs::create_directories(programs);
    fs::copy_file(LINTARA_RECORD_REQUEST_PROGRAM, updaterProgram(programs));
    // The other tests keep the updater in dir() itself. Here none is put there, so looking in the
    // data folder would end in the missing updater error.
    state().programDir = programs;
    onNextModal<EthernetUpdateDialog>([&](EthernetUpdateDialog* d) {
        findDevice(*d);
        QTest::mouseClick(child<QPushButton>(d, "updateButton"), Qt::LeftButton);
        d->reject();
    });
    QTest::mouseClick(main().button(Step::UpdateDevice), Qt::LeftButton);

    EXPECT_TRUE(prompter.messages.empty());
    // Both recorded files turn up in dir() although the program lies in programs, which shows the
    // folder it ran in. The content of this one names the folder it was started from.
    EXPECT_EQ(readBytes(dir() / "program_was.txt"), programs.string());
    EXPECT_EQ(readBytes(dir() / "request_seen.xml"), readBytes(dir() / "Ethernet_Update.xml"));
    EXPECT_FALSE(fs::exists(programs / "Ethernet_Update.xml"));
}

TEST_F(EthernetUpdate, AMissingUpdaterIsToldWithItsPath) {
    showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
        findDevice(d);
        QTest::mouseClick(child<QPushButton>(d, "updateButton"), Qt::LeftButton);
    });
    EXPECT_EQ(prompter.errors(), std::vector<std::string>{text(TextId::UpdaterMissing) +
                                                          updaterProgram(dir()).string()});
    // The request is written before the updater is looked for, so it is there even though nothing
    // could be started.
    EXPECT_TRUE(fs::is_regular_file(updateRequestFile(dir())));
}

TEST_F(EthernetUpdate, AnUnwritableRequestStopsTheUpdate) {
    installUpdater(LINTARA_RECORD_REQUEST_PROGRAM);
    // A folder with something in it can neither be opened for writing nor be replaced by renaming
    // a file over it, so the write fails whatever rights the test runs with.
    fs::create_directories(updateRequestFile(dir()) / "in-the-way");
    showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
        findDevice(d);
        QTest::mouseClick(child<QPushButton>(d, "updateButton"), Qt::LeftButton);
    });
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_THAT(prompter.errors()[0], HasSubstr(text(TextId::UpdateRequestNotWritten)));
    EXPECT_THAT(prompter.errors()[0], HasSubstr("Ethernet_Update.xml"));
    EXPECT_FALSE(fs::exists(dir() / "request_seen.xml")) << "the updater must not start";
}

TEST_F(EthernetUpdate, AMissingFirmwareFileStopsTheUpdateOnlyWhenFirmwareIsTicked) {
    struct Case {
        const char* name;
        // Puts a folder where the firmware file belongs: the path then exists, but a mere check
        // for existence would let the update go on.
        bool folderInItsPlace;
        bool firmwareTicked;
        bool updaterStarts;
    };
    const Case cases[] = {
        {"missing", false, true, false},
        {"a folder in its place", true, true, false},
        {"missing but not sent", false, false, true},
    };
    installUpdater(LINTARA_RECORD_REQUEST_PROGRAM);
    const fs::path firmware = firmwareFile(state().masterDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        // Clears whatever is there, be it the file from SetUp or the folder made by the second
        // row.
        fs::remove_all(firmware);
        // A record left by an earlier row would look like an updater that started. Removing a file
        // that does not exist is no error.
        fs::remove(dir() / "request_seen.xml");
        if (c.folderInItsPlace) fs::create_directories(firmware);
        showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
            findDevice(d);
            // Set in both directions, because the box keeps its state from one showing to the
            // next.
            child<QCheckBox>(d, "firmwareBox")->setChecked(c.firmwareTicked);
            QTest::mouseClick(child<QPushButton>(d, "updateButton"), Qt::LeftButton);
            EXPECT_TRUE(d.onOptionsPage());
        });
        EXPECT_EQ(fs::exists(dir() / "request_seen.xml"), c.updaterStarts);
        if (c.updaterStarts)
            EXPECT_TRUE(prompter.messages.empty());
        else
            EXPECT_EQ(
                prompter.errors(),
                std::vector<std::string>{text(TextId::UpdateFirmwareMissing) + firmware.string()});
    }
}

TEST_F(EthernetUpdate, TheUpdatersOutcomeIsShownWhenItEnds) {
    struct Case {
        const char* name;
        // Body of the shell script. In the killed row $$ is the shell's own process number, so it
        // ends itself by a signal and there is no exit code to show.
        std::string script;
        std::string shown;
        QColor colour;
    };
    const QColor green(0, 128, 0), red(255, 0, 0);
    const Case cases[] = {
        {"finished", "exit 0", text(TextId::UpdaterFinished), green},
        {"exit code 3", "exit 3", text(TextId::UpdaterExitCode) + "3", red},
        {"killed", "kill -KILL $$", text(TextId::UpdaterCrashed), red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(updaterProgram(dir()));
        installScript(c.script);
        showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
            findDevice(d);
            // The result of the previous row must be gone when the dialog is shown again.
            EXPECT_EQ(updateResult(d), "");
            QTest::mouseClick(child<QPushButton>(d, "updateButton"), Qt::LeftButton);
            // The click returns only when the wait for the updater is over, so the label can be
            // read at once.
            EXPECT_EQ(updateResult(d), c.shown);
            EXPECT_EQ(child<QLabel>(d, "updateResult")->palette().color(QPalette::WindowText),
                      c.colour);
        });
        EXPECT_TRUE(prompter.messages.empty());
    }
}

TEST_F(EthernetUpdate, TheOptionsPageGoesBackForANewPingOrCancels) {
    showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
        findDevice(d);
        EXPECT_TRUE(child<QPushButton>(d, "backButton")->isVisible());
        EXPECT_TRUE(child<QPushButton>(d, "cancelButton")->isVisible());
        EXPECT_FALSE(child<QPushButton>(d, "cancelButton")
                         ->geometry()
                         .intersects(child<QPushButton>(d, "updateButton")->geometry()));
        QTest::mouseClick(child<QPushButton>(d, "backButton"), Qt::LeftButton);
        EXPECT_FALSE(d.onOptionsPage());
        EXPECT_FALSE(child<QPushButton>(d, "backButton")->isVisible());
        // Back drops the shown result along with the found device, so the page does not claim a
        // device that Next would refuse.
        EXPECT_EQ(str(child<QLabel>(d, "pingResult")->text()), "");
        QTest::mouseClick(child<QPushButton>(d, "nextButton"), Qt::LeftButton);
        EXPECT_FALSE(d.onOptionsPage()) << "going on again needs a new ping";
        findDevice(d);
    });
    // The one error is from Next right after Back; both calls of findDevice pass without a
    // message.
    EXPECT_EQ(prompter.errors(), std::vector<std::string>{text(TextId::DeviceNotInNetwork)});

    // Cancel and the title bar's × end the same way.
    const std::pair<const char*, std::function<void(EthernetUpdateDialog*)>> ways[] = {
        {"Cancel",
         [](EthernetUpdateDialog* d) {
             QTest::mouseClick(child<QPushButton>(d, "cancelButton"), Qt::LeftButton);
         }},
        {"close box", [](EthernetUpdateDialog* d) { d->close(); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        bool rejected = false;
        onNextModal<EthernetUpdateDialog>([&](EthernetUpdateDialog* d) {
            findDevice(*d);
            const auto seen = QObject::connect(d, &QDialog::rejected, [&] { rejected = true; });
            close(d);
            // Disconnected before the fallback below, so only the way under test can have set
            // rejected.
            QObject::disconnect(seen);
            // If that way left the dialog open, this ends the modal loop, so the test fails on the
            // expectation below instead of hanging.
            if (d->isVisible()) d->reject();
        });
        main().showUpdateDialog(BacnetMode::Ip);
        EXPECT_TRUE(rejected);
    }
}

TEST_F(EthernetUpdate, AnUpdaterThatOutlastsTheLimitIsLeftRunningWhileTheWaitIsShown) {
    installUpdater(LINTARA_OUTLAST_WAIT_PROGRAM);
    std::string waitShown;
    showing(BacnetMode::Ip, [&](EthernetUpdateDialog& d) {
        findDevice(d);
        // Stands in for the normal limit to keep the test short; the installed program has to run
        // longer than this.
        d.setUpdaterTimeLimit(300ms);
        // Looks at the windows while the tool waits for the updater.
        QTimer::singleShot(100, [&] {
            if (QWidget* modal = QApplication::activeModalWidget())
                waitShown = str(modal->objectName());
        });
        QTest::mouseClick(child<QPushButton>(d, "updateButton"), Qt::LeftButton);
        EXPECT_TRUE(d.onOptionsPage());
        EXPECT_EQ(updateResult(d), text(TextId::UpdaterStillRunning));
    });
    EXPECT_EQ(waitShown, "UpdaterWaitWindow");
    EXPECT_TRUE(prompter.messages.empty());

    pid_t pid = 0;
    // The updater writes its process number in its own time. A missing or still empty file leaves
    // pid at 0, and the loop tries for up to 1000 times 10 ms, about 10 s.
    for (int i = 0; i < 1000 && !pid; ++i) {
        std::ifstream(dir() / "pid.txt") >> pid;
        if (!pid) std::this_thread::sleep_for(10ms);
    }
    // Must stop the test here: kill with process number 0 addresses the caller's whole process
    // group, so the SIGKILL below would hit the test itself.
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only asks whether the process exists. The SIGKILL after it
    // ends the updater, which the dialog has left running.
    EXPECT_EQ(::kill(pid, 0), 0) << "the updater was stopped with the wait";
    ::kill(pid, SIGKILL);
}

} // namespace
} // namespace lintara::test
