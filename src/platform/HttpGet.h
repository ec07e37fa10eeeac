#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class QTimer;

namespace lintara {

// Where a plain-HTTP server listens.
struct HttpServer {
    QString host;
    quint16 port = 80;
};

// One HTTP/1.0 GET at a time, without blocking the event loop. Nothing but the request line and
// the given headers is sent: no cookies, no proxy, no credentials; redirects are not followed.
// Every failure (no connection, an answer that is not 2xx or is cut short, the time-out) ends
// with an empty body, so callers cannot tell it from an empty answer.
class HttpGet : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    static constexpr int kDefaultTimeoutMs = 10000;
    // Far beyond any answer this tool expects; a larger one is treated as a failure.
    static constexpr qint64 kMaxResponseBytes = 1024 * 1024;

    explicit HttpGet(HttpServer server, QObject* parent = nullptr);
    ~HttpGet() override;

    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    bool busy() const { return connection_ != nullptr; }

    // Sends GET `target` (path and query); false, and nothing sent, while a request is running.
    bool get(const QByteArray& target, const Headers& headers);

signals:
    void finished(const QByteArray& body);

private:
    struct Connection;
    struct Lookup;

    // The server's name has been looked up; its addresses are in `lookup`.
    void onResolved(const std::shared_ptr<Lookup>& lookup);
    // Tries the next address of the server; finishes when none is left.
    void connectNext();
    void onWritable();
    void onReadable();
    void sendRequest();
    // Lets the event loop end the request, so that no caller sees it end inside get().
    void failLater();
    // Checks what has arrived; finishes when the answer is complete or cannot be one.
    void examine(bool streamEnded);
    void finish(const QByteArray& body);

    HttpServer server_;
    int timeoutMs_ = kDefaultTimeoutMs;
    // The request on the way; null between requests.
    std::unique_ptr<Connection> connection_;
    quint64 requestsStarted_ = 0;
    QTimer* timer_ = nullptr;
    QByteArray request_;
    QByteArray received_;
};

} // namespace lintara
