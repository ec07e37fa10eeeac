/*
 * Drives the real main window, Options dialog and About dialog against a small web server on the
 * local machine, and checks when the update question is sent, what it looks like on the wire and
 * what the user sees afterwards. Each test calls start(), which writes the settings, builds the
 * windows and points the update check at that server. The test then scripts the answer, triggers a
 * check by hand instead of waiting for the timer, and processes events until the check is no
 * longer asking. Client and server share one thread, so neither makes progress unless the event
 * loop runs. Opened links and messages are recorded by test doubles instead of reaching a browser
 * or the screen.
 */
#include "support/Modal.h"
#include "support/Controls.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include "core/shell/Settings.h"
#include "ui/shell/AboutDialog.h"
#include "ui/shell/AppWindows.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/OptionsDialog.h"
#include "ui/shell/UpdateCheck.h"
#include "ui/widgets/PictureButton.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

std::string str(const QString& text) { return text.toUtf8().toStdString(); }

// Processes events until `done` holds; false when it still does not after a generous while.
bool waitUntil(const std::function<bool()>& done) {
    // Ten seconds is only the limit for a failing test. The condition is tested about every 5 ms,
    // and qWait runs the event loop in between, which is what lets sockets and timers advance.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) QTest::qWait(5);
    // Asked once more so that a condition fulfilled during the last wait still counts as success.
    return done();
}

// Builds a complete answer whose Content-Length matches the body. Each line in extraHeaders must
// bring its own \r\n, because the blank line that ends the headers is appended directly after it.
QByteArray httpAnswer(int status, const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + " Reason\r\nContent-Type: text/html\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" +
           body;
}

// One request as the server saw it.
struct SeenRequest {
    QByteArray requestLine;
    // A header sent twice keeps only its last value.
    std::map<QByteArray, QByteArray> headers; // names in lower case
};

// A web server on 127.0.0.1 that records each request and answers it from a script: at once,
// or only when told (`holdAnswers`), or never.
class LocalWebServer : public QObject {
public:
    // Read when the reply is sent, not when the request arrives, so a test may still change it
    // while a request is held. The default makes a check find nothing newer.
    QByteArray answer = httpAnswer(200, "VER. 0.000");
    bool holdAnswers = false;
    // Grows for the life of the server and is not reset by start(), so a test that starts twice
    // has to compare against an earlier size.
    std::vector<SeenRequest> requests;
    // Counts accepted connections, including those that never deliver a complete request.
    int connections = 0;

    LocalWebServer() {
        // Port 0 lets the system pick a free port, so test runs side by side do not collide.
        // EXPECT is used because the ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    // The port is 0 once the server is closed, so the address has to be fetched while it still
    // listens.
    HttpServer address() const { return {QStringLiteral("127.0.0.1"), server_.serverPort()}; }
    void close() { server_.close(); }

    // Sends the answer to every request held so far and closes their connections.
    void answerHeld() {
        // Clearing the list afterwards makes a second call do nothing, which lets a test call this
        // whether or not the answer has already gone out.
        for (QTcpSocket* socket : held_) reply(socket);
        held_.clear();
    }

private:
    // TCP may deliver a request in pieces, so bytes are gathered per socket until the blank line
    // that ends the headers. Only then is the request recorded and answered or held.
    void read(QTcpSocket* socket) {
        QByteArray& data = received_[socket];
        data += socket->readAll();
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0) return;
        SeenRequest seen;
        // Splitting at \n leaves a \r at the end of each line, which trimmed() removes.
        const QList<QByteArray> lines = data.left(end).split('\n');
        seen.requestLine = lines.first().trimmed();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            seen.headers[lines[i].left(colon).trimmed().toLower()] =
                lines[i].mid(colon + 1).trimmed();
        }
        requests.push_back(seen);
        // Without this, further bytes on the same socket would be appended to the old headers and
        // recorded as the same request again.
        data.clear();
        if (holdAnswers)
            held_.push_back(socket);
        else
            reply(socket);
    }
    void reply(QTcpSocket* socket) {
        // The connection stays open without a byte sent, so only the client's own timeout can end
        // the wait.
        if (answer.isEmpty()) return; // a silent server
        socket->write(answer);
        // Closes after the written bytes have gone out. For answers without a Content-Length this
        // close is what marks the end of the body.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> received_;
    std::vector<QTcpSocket*> held_;
};

class UpdateCheckWindows : public TempDirTest {
protected:
    // The switches reach the program through its settings file, so the file has to be written
    // before the windows are created. The server address is set before any test triggers a check.
    void start(bool internet = false, bool updateCheck = false) {
        Settings s;
        s.internetEnabled = internet;
        s.updateCheckEnabled = updateCheck;
        ASSERT_TRUE(writeSettings(dir() / "Lintara.xml", s).ok);
        windows_ = createAppWindows(dir(), prompter, urls);
        main().show();
        check().setServer(server.address());
    }
    // Valid only after start(), and no longer once windows_ has been emptied.
    MainWindow& main() { return *windows_.mainWindow; }
    UpdateCheck& check() { return main().updateCheck(); }
    QTimer& timer() { return *check().timer(); }
    std::string text(TextId entry) { return main().state().text(entry); }

    // The timer's check, run now instead of after its interval, up to the answer.
    void runTimedCheck() {
        check().onTimer();
        ASSERT_TRUE(waitUntil([this] { return !check().asking(); }));
    }
    // Opens the Options dialog, lets `act` work in it, then confirms or cancels it.
    void inOptions(const std::function<void(OptionsDialog*)>& act, bool ok) {
        onNextModal<OptionsDialog>([act, ok](OptionsDialog* d) {
            // Widgets on a tab page that is not current count as invisible, which would spoil the
            // isVisible() checks made inside act.
            child<QTabWidget>(d, "tabs")->setCurrentWidget(child<QWidget>(d, "connectionTab"));
            act(d);
            if (ok)
                child<QAbstractButton>(d, "okButton")->click();
            else
                child<QAbstractButton>(d, "cancelButton")->click();
        });
        QTest::mouseClick(main().button(Step::Options), Qt::LeftButton);
    }
    static void setSwitches(OptionsDialog* d, bool internet, bool updateCheck) {
        if (child<QCheckBox>(d, "internetSwitch")->isChecked() != internet)
            QTest::mouseClick(child<QCheckBox>(d, "internetSwitch"), Qt::LeftButton);
        // Read after the internet switch has been clicked, so any effect of that click on this box
        // is taken into account.
        if (child<QCheckBox>(d, "updateCheckSwitch")->isChecked() != updateCheck) {
            // setChecked works on a disabled box too, where a mouse click would do nothing. It
            // does not emit clicked, so the dialog is told to update itself in the next step.
            child<QCheckBox>(d, "updateCheckSwitch")->setChecked(updateCheck);
            d->updateSwitches();
        }
    }
    // Clicks the visible text of a link label.
    static void clickLink(QLabel* label) {
        // Aims 10 pixels from the left edge at half height. The default, the centre of the label,
        // could miss the text when the label is wider than its link.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, label->height() / 2));
    }

    // These are declared ahead of windows_ because members are destroyed in reverse order: the
    // windows go first, while the server, prompter and opener they were set up with still exist.
    LocalWebServer server;
    ScriptedPrompter prompter;
    RecordingUrlOpener urls;

    AppWindows windows_;
};

const std::string kDownloadPage = "http://www.marvolt.example/Home/download/download.asp#GX30276";

TEST_F(UpdateCheckWindows, QuestionReachesTheServerAsHttp10AndANewerVersionShowsTheLink) {
    start(true, true);
    server.answer = httpAnswer(200, "VER. 1.304");
    runTimedCheck();

    ASSERT_EQ(server.requests.size(), 1u);
    const SeenRequest& seen = server.requests[0];
    EXPECT_EQ(seen.requestLine, "GET /home/download/GetversionSW.asp?nomesw=LT30276 HTTP/1.0");
    // The maps are compared as a whole, so a missing, changed or additional header fails the test.
    // The host value includes the port because the local server does not use the standard one.
    const std::map<QByteArray, QByteArray> expected{
        {"host", "127.0.0.1:" + QByteArray::number(server.address().port)},
        {"accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {"user-agent", "Mozilla/3.0 (compatible; Indy Library)"},
    };
    EXPECT_EQ(seen.headers, expected); // no cookies, credentials or proxy headers

    QLabel* link = child<QLabel>(main(), "updateNotice");
    ASSERT_TRUE(link->isVisible());
    EXPECT_EQ(str(link->text()),
              "<a href=\"" + kDownloadPage + "\">" + text(TextId::NewVersionAvailable) + "</a>");
    clickLink(link);
    EXPECT_EQ(urls.opened, std::vector<std::string>{kDownloadPage});
}

TEST_F(UpdateCheckWindows, ALaterCheckThatFindsNothingHidesTheLinkAgain) {
    start(true, true);
    server.answer = httpAnswer(200, "VER. 1.304");
    runTimedCheck();
    ASSERT_TRUE(child<QLabel>(main(), "updateNotice")->isVisible());
    // 1.304 counts as newer and 1.303 does not, so the two answers pin the comparison to a single
    // step in the last digit.
    server.answer = httpAnswer(200, "VER. 1.303");
    runTimedCheck();
    EXPECT_FALSE(child<QLabel>(main(), "updateNotice")->isVisible());
}

struct FailingServer {
    const char* name;
    QByteArray answer;   // empty: the server never answers
    bool refuse = false; // nothing listens on the port
};
// Without this, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const FailingServer& server, std::ostream* out) { *out << server.name; }

class FailedQuestion : public UpdateCheckWindows,
                       public ::testing::WithParamInterface<FailingServer> {};

// Every answer that is sent contains 9.999, a version that would show the link if the body were
// accepted. A hidden link therefore proves that the answer was rejected, not that its version was
// too low.
TEST_P(FailedQuestion, GivesNoLinkAndTheNextCheckInTwoHours) {
    start(true, true);
    server.answer = GetParam().answer;
    // start() has already handed over the port, so the check still tries it and is refused.
    if (GetParam().refuse) server.close();
    // Has to stay well below the ten seconds of waitUntil, or the silent case would fail in the
    // helper first.
    check().setRequestTimeout(300);                // the silent server
    child<QLabel>(main(), "updateNotice")->show(); // as after an earlier answer
    runTimedCheck();
    EXPECT_FALSE(child<QLabel>(main(), "updateNotice")->isVisible());
    EXPECT_TRUE(timer().isActive());
    EXPECT_EQ(timer().interval(), UpdateCheck::kRepeatIntervalMs);
    EXPECT_TRUE(prompter.messages.empty());
}

// The failures are close to valid answers: CutShort promises 40 bytes and sends 10, and TooLarge
// exceeds the limit by the 10 bytes of the version text. The last argument turns each name into
// part of the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedQuestion,
    ::testing::Values(
        FailingServer{"NotFound", httpAnswer(404, "VER. 9.999")},
        FailingServer{"ServerError", httpAnswer(500, "VER. 9.999")},
        FailingServer{"Redirect", httpAnswer(302, "VER. 9.999", "Location: /elsewhere\r\n")},
        FailingServer{"CutShort", "HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\nVER. 9.999"},
        FailingServer{
            "Chunked",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\nVER. 9.999\r\n0\r\n\r\n"},
        FailingServer{"NotHttp", "VER. 9.999"},
        FailingServer{"HtmlPage",
                      httpAnswer(200, "<!DOCTYPE html>\n<html><body>VER. 9.999</body></html>")},
        FailingServer{"TooLarge",
                      httpAnswer(200, "VER. 9.999" + QByteArray(HttpGet::kMaxResponseBytes, ' '))},
        FailingServer{"TooLargeWithoutLength", "HTTP/1.0 200 OK\r\n\r\nVER. 9.999" +
                                                   QByteArray(HttpGet::kMaxResponseBytes, ' ')},
        FailingServer{"Refused", httpAnswer(200, "VER. 9.999"), true}, FailingServer{"Silent", {}}),
    [](const ::testing::TestParamInfo<FailingServer>& info) { return info.param.name; });

// The counterpart to CutShort: with no length promised, closing the connection is a proper end of
// the body. The line break after the version must not disturb the reading either.
TEST_F(UpdateCheckWindows, AnAnswerWithoutLengthEndsWithTheConnection) {
    start(true, true);
    server.answer = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nVER. 1.400\r\n";
    runTimedCheck();
    EXPECT_TRUE(child<QLabel>(main(), "updateNotice")->isVisible());
}

TEST_F(UpdateCheckWindows, OneQuestionAtATimeWhoeverAsks) {
    start(true, true);
    server.answer = httpAnswer(200, "VER. 1.304");
    server.holdAnswers = true;
    check().onTimer();
    // Makes sure the first question has really reached the server before the others are asked.
    ASSERT_TRUE(waitUntil([this] { return server.requests.size() == 1; }));
    std::vector<bool> answers;
    check().ask([&answers](bool newer) { answers.push_back(newer); });
    check().onTimer(); // a timer event while the question is on the way
    check().ask([&answers](bool newer) { answers.push_back(newer); });
    server.answerHeld();
    ASSERT_TRUE(waitUntil([this] { return !check().asking(); }));
    // Four attempts lead to one connection, yet both callbacks receive the shared answer and the
    // timer's check still updates the main window.
    EXPECT_EQ(server.connections, 1);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_TRUE(child<QLabel>(main(), "updateNotice")->isVisible());
}

TEST_F(UpdateCheckWindows, TimerRunsOnlyWithBothSwitchesFirstAfterAMinuteThenEveryTwoHours) {
    for (const auto& [internet, updateCheck] :
         {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
        start(internet, updateCheck);
        EXPECT_FALSE(timer().isActive()) << internet << updateCheck;
        main().close();
    }

    start(true, true);
    EXPECT_TRUE(timer().isActive());
    EXPECT_EQ(timer().interval(), UpdateCheck::kFirstIntervalMs);
    server.holdAnswers = true;
    // Called directly, so the timer being inactive afterwards shows that onTimer() itself stops
    // it.
    check().onTimer();
    EXPECT_FALSE(timer().isActive()); // no further check while this one waits
    ASSERT_TRUE(waitUntil([this] { return server.requests.size() == 1; }));
    server.answerHeld();
    ASSERT_TRUE(waitUntil([this] { return !check().asking(); }));
    EXPECT_TRUE(timer().isActive());
    EXPECT_EQ(timer().interval(), UpdateCheck::kRepeatIntervalMs);
}

TEST_F(UpdateCheckWindows, OptionsStopTheTimerAtOnceAndRestartItWithItsInterval) {
    start(true, true);
    // Moves the interval from the first to the repeated one, so the final expectation can tell a
    // kept interval from a fresh start.
    runTimedCheck();
    ASSERT_EQ(timer().interval(), UpdateCheck::kRepeatIntervalMs);

    // Each switch is turned off alone, since either one must be enough to stop the timer.
    inOptions([](OptionsDialog* d) { setSwitches(d, false, true); }, true);
    EXPECT_FALSE(timer().isActive());
    inOptions([](OptionsDialog* d) { setSwitches(d, true, false); }, true);
    EXPECT_FALSE(timer().isActive());
    inOptions([](OptionsDialog* d) { setSwitches(d, true, true); }, false); // Cancel
    EXPECT_FALSE(timer().isActive());
    inOptions([](OptionsDialog* d) { setSwitches(d, true, true); }, true);
    EXPECT_TRUE(timer().isActive());
    EXPECT_EQ(timer().interval(), UpdateCheck::kRepeatIntervalMs);
}

TEST_F(UpdateCheckWindows, SwitchesTurnedOffWhileTheQuestionWaitsKeepTheTimerOff) {
    start(true, true);
    server.holdAnswers = true;
    // The timer is now stopped and would normally be armed again by the answer. That answer must
    // respect the switches as they are when it arrives.
    check().onTimer();
    ASSERT_TRUE(waitUntil([this] { return server.requests.size() == 1; }));
    inOptions([](OptionsDialog* d) { setSwitches(d, false, true); }, true);
    server.answerHeld();
    ASSERT_TRUE(waitUntil([this] { return !check().asking(); }));
    EXPECT_FALSE(timer().isActive());
}

// Only the timer's own check arms the timer when its answer comes; a manual check still waiting
// when Options is confirmed must not keep it off, whichever answer comes first.
TEST_F(UpdateCheckWindows, SwitchesTurnedOnWhileAManualCheckWaitsStartTheTimer) {
    for (const bool answerInTheDialog : {false, true}) {
        SCOPED_TRACE(answerInTheDialog ? "answered before OK" : "answered after OK");
        start(false, false);
        server.holdAnswers = true;
        // The server outlives both passes: the count is 0 before the first and 1 before the
        // second, so waiting for a fixed number would succeed too early.
        const std::size_t before = server.requests.size();
        inOptions(
            [this, before, answerInTheDialog](OptionsDialog* d) {
                setSwitches(d, true, true);
                child<QPushButton>(d, "checkUpdateNow")->click();
                ASSERT_TRUE(waitUntil([this, before] { return server.requests.size() > before; }));
                if (answerInTheDialog) {
                    server.answerHeld();
                    ASSERT_TRUE(waitUntil([this] { return !check().asking(); }));
                }
            },
            true);
        // In the first pass the manual question is still unanswered here. The interval is the
        // first one because no timed check has run yet.
        EXPECT_TRUE(timer().isActive());
        EXPECT_EQ(timer().interval(), UpdateCheck::kFirstIntervalMs);
        // Sends the late answer in the first pass and does nothing in the second, where it was
        // already sent. Either way the timer must keep running.
        server.answerHeld();
        ASSERT_TRUE(waitUntil([this] { return !check().asking(); }));
        EXPECT_TRUE(timer().isActive());
        // Destroys this pass's windows before start() rewrites the settings and builds the next
        // ones.
        windows_ = {};
    }
}

TEST_F(UpdateCheckWindows, ManualCheckInOptionsSaysWhatItFoundWithoutStoringTheSwitches) {
    start(false, false);
    server.answer = httpAnswer(200, "VER. 1.304");
    inOptions(
        [this](OptionsDialog* d) {
            EXPECT_FALSE(child<QLabel>(d, "checkUpdateResult")->isVisible());
            // The button must follow the switches as shown in the dialog, although they have not
            // been confirmed.
            setSwitches(d, true, true);
            ASSERT_TRUE(child<QPushButton>(d, "checkUpdateNow")->isEnabled());
            // Holding the answer keeps the check in its waiting state long enough to read the
            // interim text.
            server.holdAnswers = true;
            child<QPushButton>(d, "checkUpdateNow")->click();
            EXPECT_TRUE(child<QLabel>(d, "checkUpdateResult")->isVisible());
            EXPECT_EQ(str(child<QLabel>(d, "checkUpdateResult")->text()),
                      text(TextId::CheckingForUpdate));
            ASSERT_TRUE(waitUntil([this] { return server.requests.size() == 1; }));
            server.answerHeld();
            ASSERT_TRUE(waitUntil([this] { return !check().asking(); }));
            EXPECT_EQ(str(child<QLabel>(d, "checkUpdateResult")->text()),
                      "<a href=\"" + kDownloadPage + "\">" +
                          text(TextId::OptionsNewVersionAvailable) + "</a>");
            clickLink(child<QLabel>(d, "checkUpdateResult"));
            EXPECT_EQ(urls.opened, std::vector<std::string>{kDownloadPage});

            server.holdAnswers = false;
            server.answer = httpAnswer(200, "VER. 0.000");
            child<QPushButton>(d, "checkUpdateNow")->click();
            ASSERT_TRUE(waitUntil([this] { return !check().asking(); }));
            EXPECT_EQ(str(child<QLabel>(d, "checkUpdateResult")->text()),
                      text(TextId::NoUpdateAvailable));
            // The label held a link a moment ago, so its format has to be set back along with its
            // text.
            EXPECT_EQ(child<QLabel>(d, "checkUpdateResult")->textFormat(), Qt::PlainText);
        },
        false);
    EXPECT_FALSE(main().state().settings.internetEnabled);
    EXPECT_FALSE(timer().isActive());
    EXPECT_FALSE(child<QLabel>(main(), "updateNotice")
                     ->isVisible()); // the manual check leaves the main window alone
}

TEST_F(UpdateCheckWindows, AnAnswerArrivingAfterTheOptionsClosedIsNotShownInTheNextShowing) {
    start(true, true);
    server.answer = httpAnswer(200, "VER. 1.304");
    server.holdAnswers = true;
    // Cancel follows the click at once, so the question outlives the dialog that asked it.
    inOptions([](OptionsDialog* d) { child<QPushButton>(d, "checkUpdateNow")->click(); }, false);
    ASSERT_TRUE(waitUntil([this] { return server.requests.size() == 1; }));
    inOptions(
        [this](OptionsDialog* d) {
            // The old answer is released only while the second showing is open, the moment at
            // which it could wrongly appear there.
            server.answerHeld();
            ASSERT_TRUE(waitUntil([this] { return !check().asking(); }));
            EXPECT_FALSE(child<QLabel>(d, "checkUpdateResult")->isVisible());
        },
        false);
}

TEST_F(UpdateCheckWindows, AboutLogoAndAddressOpenTheHomePageWithTheSoftwareCode) {
    // Both switches are off here, so these links must work without internet use being enabled in
    // the settings.
    start();
    AboutDialog& about = main().aboutDialog();
    // show() returns at once, unlike exec(), so the clicks can follow directly and reject() closes
    // the dialog.
    about.show();
    QTest::mouseClick(child<QLabel>(about, "logo"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>(about, "webAddressLabel"), Qt::LeftButton);
    about.reject();
    const std::string home = "http://www.marvolt.example/HOME/default.asp?frompg=LT30276";
    EXPECT_EQ(urls.opened, (std::vector<std::string>{home, home}));
}

} // namespace
} // namespace lintara::test
