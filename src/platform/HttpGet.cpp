#include "platform/HttpGet.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// One address of the server.
struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// The host as a numeric IPv4 or IPv6 address; nothing when it is a name.
std::optional<Address> numericAddress(const QString& host, quint16 port) {
    const QByteArray text = host.toLatin1();
    Address a;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a.storage);
    if (inet_pton(AF_INET, text.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        a.length = sizeof(sockaddr_in);
        return a;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.storage);
    if (inet_pton(AF_INET6, text.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        a.length = sizeof(sockaddr_in6);
        return a;
    }
    return std::nullopt;
}

// Every stream address of the name, in the system's order of preference; may block a while.
std::vector<Address> lookUp(const QByteArray& name, quint16 port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::vector<Address> addresses;
    if (getaddrinfo(name.constData(), std::to_string(port).c_str(), &hints, &list) != 0)
        return addresses;
    for (const addrinfo* i = list; i; i = i->ai_next) {
        if (i->ai_addrlen > sizeof(sockaddr_storage)) continue;
        Address a;
        std::memcpy(&a.storage, i->ai_addr, i->ai_addrlen);
        a.length = i->ai_addrlen;
        addresses.push_back(a);
    }
    freeaddrinfo(list);
    return addresses;
}

} // namespace

// A name lookup runs on a thread of its own; it hands its result to the object that asked
// unless that request has ended (or the object is gone) meanwhile.
struct HttpGet::Lookup {
    std::mutex mutex;
    HttpGet* owner = nullptr;
    std::vector<Address> addresses;
};

struct HttpGet::Connection {
    quint64 serial = 0; // tells a late event of an ended request from the current one
    std::shared_ptr<Lookup> lookup;
    std::vector<Address> addresses;
    std::size_t nextAddress = 0;
    int fd = -1;
    QSocketNotifier* readable = nullptr;
    QSocketNotifier* writable = nullptr;
    qsizetype sent = 0;

    // Drops the socket (and its notifiers, later, as one of them may be signalling now).
    void closeSocket() {
        for (QSocketNotifier* n : {readable, writable}) {
            if (!n) continue;
            n->setEnabled(false);
            n->deleteLater();
        }
        readable = writable = nullptr;
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~Connection() {
        closeSocket();
        if (lookup) {
            const std::lock_guard<std::mutex> hold(lookup->mutex);
            lookup->owner = nullptr;
        }
    }
};

HttpGet::HttpGet(HttpServer server, QObject* parent)
    : QObject(parent), server_(std::move(server)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { finish({}); });
}

HttpGet::~HttpGet() = default;

bool HttpGet::get(const QByteArray& target, const Headers& headers) {
    if (busy()) return false;
    request_ = "GET " + target + " HTTP/1.0\r\nHost: " + hostHeader(server_) + "\r\n";
    for (const auto& [name, value] : headers) request_ += name + ": " + value + "\r\n";
    request_ += "\r\n";
    received_.clear();

    connection_ = std::make_unique<Connection>();
    connection_->serial = ++requestsStarted_;
    timer_->start(timeoutMs_);
    if (const std::optional<Address> numeric = numericAddress(server_.host, server_.port)) {
        connection_->addresses.push_back(*numeric);
        connectNext();
        return true;
    }
    auto lookup = std::make_shared<Lookup>();
    lookup->owner = this;
    connection_->lookup = lookup;
    try {
        std::thread([lookup, name = QUrl::toAce(server_.host), port = server_.port] {
            std::vector<Address> addresses = lookUp(name, port);
            const std::lock_guard<std::mutex> hold(lookup->mutex);
            if (!lookup->owner) return;
            lookup->addresses = std::move(addresses);
            // Dropped by Qt if the owner is deleted before the event loop delivers it.
            QMetaObject::invokeMethod(
                lookup->owner, [owner = lookup->owner, lookup] { owner->onResolved(lookup); },
                Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        failLater(); // no thread to be had: as a name that cannot be found
    }
    return true;
}

void HttpGet::onResolved(const std::shared_ptr<Lookup>& lookup) {
    if (!connection_ || connection_->lookup != lookup) return; // a request that has ended
    connection_->addresses = std::move(lookup->addresses);
    connectNext();
}

void HttpGet::connectNext() {
    Connection& c = *connection_;
    c.closeSocket();
    while (c.nextAddress < c.addresses.size()) {
        const Address& a = c.addresses[c.nextAddress++];
        c.fd = ::socket(a.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (c.fd < 0) continue;
        int result = 0;
        do {
            result = ::connect(c.fd, reinterpret_cast<const sockaddr*>(&a.storage), a.length);
        } while (result != 0 && errno == EINTR);
        if (result == 0 || errno == EINPROGRESS) {
            // Writable once the connection is made or has failed.
            c.writable = new QSocketNotifier(c.fd, QSocketNotifier::Write, this);
            connect(c.writable, &QSocketNotifier::activated, this, &HttpGet::onWritable);
            return;
        }
        ::close(c.fd);
        c.fd = -1;
    }
    failLater();
}

void HttpGet::failLater() {
    QMetaObject::invokeMethod(
        this,
        [this, serial = connection_->serial] {
            if (connection_ && connection_->serial == serial) finish({});
        },
        Qt::QueuedConnection);
}

void HttpGet::onWritable() {
    if (!connection_ || connection_->fd < 0) return;
    Connection& c = *connection_;
    if (!c.readable) {
        // The first time: the connection is made, or this address has failed.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        if (error != 0) return connectNext();
        c.readable = new QSocketNotifier(c.fd, QSocketNotifier::Read, this);
        connect(c.readable, &QSocketNotifier::activated, this, &HttpGet::onReadable);
    }
    sendRequest();
}

void HttpGet::sendRequest() {
    Connection& c = *connection_;
    while (c.sent < request_.size()) {
        const ssize_t n = ::send(c.fd, request_.constData() + c.sent,
                                 static_cast<std::size_t>(request_.size() - c.sent), MSG_NOSIGNAL);
        if (n >= 0) {
            c.sent += n;
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return; // the rest when writable again
        // A server that closed early may still have answered.
        if (errno == EPIPE || errno == ECONNRESET) return onReadable();
        return finish({});
    }
    c.writable->setEnabled(false);
}

void HttpGet::onReadable() {
    if (!connection_ || connection_->fd < 0) return;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(connection_->fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            received_.append(buffer, n);
            if (received_.size() > kMaxResponseBytes) return finish({});
            continue;
        }
        if (n == 0) return examine(true); // the server closed the connection
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return examine(false);
        // A reset ends the stream as a close does; what arrived before it counts.
        if (errno == ECONNRESET) return examine(true);
        return finish({});
    }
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
    if (!connection_) return;
    timer_->stop();
    connection_.reset();
    received_.clear();
    emit finished(body);
}

} // namespace lintara
