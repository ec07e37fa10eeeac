// The HTTP GET against a web server on the loopback address only.
#include "platform/HttpGet.h"

#include "support/CaseName.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace lintara::test {
namespace {

// Answers every complete request with `answer` and closes the connection.
class AnsweringServer : public QObject {
public:
    // Port 0 lets the system choose a free port. Listening starts in the constructor, so port()
    // can be used as soon as the object exists.
    explicit AnsweringServer(QByteArray answer) : answer_(std::move(answer)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        // Server and client share the test's thread, so nothing is accepted or answered until the
        // test processes events.
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    // A request may arrive in pieces; the answer waits for the blank line that
                    // ends the header. The text is kept and never cleared, so each test makes its
                    // own server.
                    request_ += socket->readAll();
                    if (!request_.contains("\r\n\r\n")) return;
                    socket->write(answer_);
                    // Qt closes the socket after the pending bytes are written, so a large answer
                    // is not cut off.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    const QByteArray& request() const { return request_; }

private:
    QTcpServer server_;
    QByteArray answer_;
    QByteArray request_;
};

// The length is taken from the body: "VER. 1.304" gives Content-Length 10.
QByteArray okAnswer(const QByteArray& body) {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

// The body the request finished with; nothing when it did not finish in a generous while.
std::optional<QByteArray> bodyOf(HttpGet& http) {
    // The optional keeps an empty body apart from no answer at all.
    std::optional<QByteArray> body;
    // Ties the connection to this call. It is destroyed before body, so a later signal cannot
    // write to a variable that is gone.
    QObject listening;
    QObject::connect(&http, &HttpGet::finished, &listening,
                     [&body](const QByteArray& b) { body = b; });
    const QDeadlineTimer deadline(10000);
    while (!body && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return body;
}

struct ServerCase {
    const char* name;
    const char* host;
    QByteArray body;
};

class HttpGetAnswer : public ::testing::TestWithParam<ServerCase> {};

// The second get() is refused while the first is under way and must not disturb it: the server
// still sees /version, and the body still arrives whole.
TEST_P(HttpGetAnswer, ReachesTheServerAndReturnsTheWholeBody) {
    AnsweringServer server(okAnswer(GetParam().body));
    HttpGet http({QString::fromLatin1(GetParam().host), server.port()});
    ASSERT_TRUE(http.get("/version", {{"Accept", "text/plain"}}));
    EXPECT_TRUE(http.busy());
    EXPECT_FALSE(http.get("/again", {})); // one request at a time

    const std::optional<QByteArray> body = bodyOf(http);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, GetParam().body);
    EXPECT_FALSE(http.busy());
    // The request line comes first and Host directly after it, with the host as given and the port
    // added.
    EXPECT_TRUE(server.request().startsWith(
        "GET /version HTTP/1.0\r\nHost: " + QByteArray(GetParam().host) + ':' +
        QByteArray::number(server.port()) + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpGetAnswer,
                         ::testing::Values(ServerCase{"ByNumber", "127.0.0.1", "VER. 1.304"},
                                           // looked up by the system, away from the event loop
                                           ServerCase{"ByName", "localhost", "VER. 1.304"},
                                           // arrives in many reads
                                           ServerCase{"LargeBody", "127.0.0.1",
                                                      QByteArray(600 * 1024, 'x')}),
                         kOwnName);

TEST(HttpGet, NothingArrivesAfterItIsDeletedWhileTheNameIsLookedUp) {
    AnsweringServer server(okAnswer("VER. 1.304"));
    bool finished = false;
    auto http = std::make_unique<HttpGet>(HttpServer{QStringLiteral("localhost"), server.port()});
    QObject::connect(http.get(), &HttpGet::finished, [&finished] { finished = true; });
    ASSERT_TRUE(http->get("/version", {}));
    // No events have been processed since get(), so the request is deleted before any result could
    // be delivered.
    http.reset();
    // The full half second is spent on purpose: that nothing arrives can be shown only by waiting.
    const QDeadlineTimer deadline(500);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(server.request().isEmpty());
}

TEST(HttpGet, NoServerGivesAnEmptyBodyOnlyAfterGetReturned) {
    quint16 closedPort = 0;
    {
        // Borrows a free port from the system and gives it back at the end of the block, so nobody
        // listens on it when the request is made.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    HttpGet http({QStringLiteral("127.0.0.1"), closedPort});
    bool finished = false;
    QObject::connect(&http, &HttpGet::finished, [&finished] { finished = true; });
    ASSERT_TRUE(http.get("/version", {}));
    EXPECT_FALSE(finished); // a caller that queues behind get() is never passed by the answer
    // bodyOf() connects after get() was called. This works because even a failure is reported
    // later, from the event loop.
    const std::optional<QByteArray> body = bodyOf(http);
    ASSERT_TRUE(body.has_value());
    EXPECT_TRUE(body->isEmpty());
}

} // namespace
} // namespace lintara::test
