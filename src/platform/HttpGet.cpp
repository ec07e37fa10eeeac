#include "platform/HttpGet.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace lintara {

namespace {

struct Answer {
    int status = 0;
    std::optional<qint64> contentLength;
    bool bodyEncoded = false; // a transfer coding this client does not read
    qsizetype bodyStart = 0;
};

// The status line and headers, once they have all arrived; nothing while incomplete;
// status 0 when what arrived is not an HTTP answer.
std::optional<Answer> parseHead(const QByteArray& data) {
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0) return std::nullopt;
    Answer answer;
    answer.bodyStart = end + 4;
    const QList<QByteArray> lines = data.left(end).split('\n');

    // "HTTP/1.x 200 OK"
    const QByteArray statusLine = lines.first().trimmed();
    const QList<QByteArray> parts = statusLine.split(' ');
    if (parts.size() < 2 || !parts[0].startsWith("HTTP/1.") || parts[1].size() != 3) return answer;
    for (const char c : parts[1])
        if (c < '0' || c > '9') return answer;
    const int status = parts[1].toInt();

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return answer;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            if (!ok || length < 0 || length > HttpGet::kMaxResponseBytes) return answer;
            if (answer.contentLength && *answer.contentLength != length) return answer;
            answer.contentLength = length;
        } else if (name == "transfer-encoding" && value.toLower() != "identity") {
            answer.bodyEncoded = true;
        }
    }
    answer.status = status;
    return answer;
}

QByteArray hostHeader(const HttpServer& server) {
    QByteArray host = server.host.toUtf8();
    if (host.contains(':')) host = '[' + host + ']';
    if (server.port != 80) host += ':' + QByteArray::number(server.port);
    return host;
}

} // namespace

HttpGet::HttpGet(HttpServer server, QObject* parent)
    : QObject(parent), server_(std::move(server)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { finish({}); });
}

HttpGet::~HttpGet() {
    if (socket_) socket_->abort();
}

bool HttpGet::get(const QByteArray& target, const Headers& headers) {
    if (busy()) return false;
    request_ = "GET " + target + " HTTP/1.0\r\nHost: " + hostHeader(server_) + "\r\n";
    for (const auto& [name, value] : headers) request_ += name + ": " + value + "\r\n";
    request_ += "\r\n";
    received_.clear();

    socket_ = new QTcpSocket(this);
    socket_->setProxy(QNetworkProxy::NoProxy);
    connect(socket_, &QTcpSocket::connected, this, &HttpGet::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpGet::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &HttpGet::onEndOfStream);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            onEndOfStream();
        else
            finish({});
    });
    timer_->start(timeoutMs_);
    socket_->connectToHost(server_.host, server_.port);
    return true;
}

void HttpGet::onConnected() {
    if (socket_) socket_->write(request_);
}

void HttpGet::onReadyRead() {
    if (!socket_) return;
    received_ += socket_->readAll();
    examine(false);
}

void HttpGet::onEndOfStream() {
    if (!socket_) return;
    received_ += socket_->readAll();
    examine(true);
}

void HttpGet::examine(bool streamEnded) {
    if (received_.size() > kMaxResponseBytes) return finish({});
    const std::optional<Answer> answer = parseHead(received_);
    if (!answer) {
        if (streamEnded) finish({});
        return;
    }
    if (answer->status < 200 || answer->status > 299 || answer->bodyEncoded) return finish({});
    const qsizetype arrived = received_.size() - answer->bodyStart;
    if (answer->contentLength) {
        if (arrived >= *answer->contentLength)
            return finish(received_.mid(answer->bodyStart, *answer->contentLength));
        if (streamEnded) finish({}); // cut short
        return;
    }
    // Without a length the answer ends when the server closes the connection.
    if (streamEnded) finish(received_.mid(answer->bodyStart));
}

void HttpGet::finish(const QByteArray& body) {
    if (!socket_) return;
    timer_->stop();
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    received_.clear();
    emit finished(body);
}

} // namespace lintara
