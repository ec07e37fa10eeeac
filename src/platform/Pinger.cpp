/*
 * Sends one ICMP echo request and leaves the caller to poll for its answer, through either a
 * socket or the system's ping program. A successful sendEcho() returns an attempt that owns the
 * descriptor or the process, so destroying the attempt releases it. An attempt stays Pending until
 * poll() finds an outcome, and from then on repeats that outcome. Unavailable and Failed are kept
 * apart because the fallback moves on to its next way only after Unavailable.
 */
#include "platform/Pinger.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#define LINTARA_HAS_ICMP_SOCKETS 1
#endif

namespace lintara {

namespace {

std::string systemReason(int error) { return std::strerror(error); }

EchoStart unavailable(std::string message) {
    return {EchoStart::Status::Unavailable, nullptr, std::move(message)};
}

EchoStart failed(std::string message) {
    return {EchoStart::Status::Failed, nullptr, std::move(message)};
}

#ifdef LINTARA_HAS_ICMP_SOCKETS

constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::size_t kIcmpHeader = 8;

// Adds the data as big-endian 16-bit words, folds the carries back in and inverts the sum. The
// bytes 08 00 00 00 12 34 00 01 add up to 0x1A35 and give 0xE5CA.
std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += std::uint32_t(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (size % 2) sum += std::uint32_t(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Numbers start at 1 and wrap from 65535 to 0. The counter is atomic and shared by all socket
// pingers, so concurrent requests get different numbers.
std::uint16_t nextSequence() {
    static std::atomic<std::uint16_t> sequence{0};
    return ++sequence;
}

// Takes over the open descriptor and closes it when destroyed. The source address stays in network
// byte order, while identifier and sequence are in host order.
class SocketAttempt final : public EchoAttempt {
public:
    SocketAttempt(int fd, bool raw, std::uint32_t source, std::uint16_t id, std::uint16_t sequence)
        : fd_(fd), raw_(raw), source_(source), id_(id), sequence_(sequence) {}
    ~SocketAttempt() override { ::close(fd_); }

    // Reads packets until its own answer turns up or the queue is empty, so one call may discard
    // several that belong to others.
    EchoState poll() override {
        if (state_ != EchoState::Pending) return state_;
        std::uint8_t packet[2048];
        for (;;) {
            sockaddr_in from{};
            socklen_t fromSize = sizeof from;
            // MSG_DONTWAIT keeps just this call from blocking; the socket itself stays in blocking
            // mode.
            const ssize_t n = ::recvfrom(fd_, packet, sizeof packet, MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &fromSize);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) return state_;
                if (errno == EINTR) continue;
                failure_ = "ICMP socket: " + systemReason(errno);
                return state_ = EchoState::Failed;
            }
            if (from.sin_addr.s_addr != source_) continue;
            std::size_t offset = 0;
            if (raw_) { // a raw socket hands over the IP header too
                // 20 bytes is the shortest IPv4 header, so anything less has no complete header to
                // skip.
                if (n < 20) continue;
                // The low four bits give the header length in 32-bit words: 0x45 means 5 * 4 = 20
                // bytes, more when options are present.
                offset = std::size_t(packet[0] & 0x0F) * 4;
            }
            // Must come before the reads of icmp[0] to icmp[7] below, since the offset comes from
            // the packet itself.
            if (std::size_t(n) < offset + kIcmpHeader) continue;
            const std::uint8_t* icmp = packet + offset;
            const std::uint16_t id = std::uint16_t(icmp[4] << 8 | icmp[5]);
            const std::uint16_t sequence = std::uint16_t(icmp[6] << 8 | icmp[7]);
            // The kernel matches identifiers for datagram sockets; a raw socket sees every
            // ICMP packet of the host, our own requests to loopback among them.
            if (icmp[0] != kEchoReply || sequence != sequence_ || (raw_ && id != id_)) continue;
            // With a 20-byte IP header, 28 bytes are a bare reply and count as NoReply; 29 count
            // as Reply. A request sent with an empty payload therefore ends as NoReply even when
            // the host answers.
            const bool carriesData = std::size_t(n) > offset + kIcmpHeader;
            return state_ = carriesData ? EchoState::Reply : EchoState::NoReply;
        }
    }
    std::string failure() const override { return failure_; }

private:
    int fd_;
    bool raw_;
    std::uint32_t source_;
    std::uint16_t id_;
    std::uint16_t sequence_;
    EchoState state_ = EchoState::Pending;
    std::string failure_;
};

#endif

class ProgramAttempt final : public EchoAttempt {
public:
    explicit ProgramAttempt(std::unique_ptr<QProcess> process) : process_(std::move(process)) {}
    ~ProgramAttempt() override {
        if (process_->state() != QProcess::NotRunning) {
            // Waits up to a second after the kill so that the process has normally ended before
            // its QProcess is destroyed.
            process_->kill();
            process_->waitForFinished(1000);
        }
    }

    EchoState poll() override {
        if (state_ != EchoState::Pending) return state_;
        // A zero wait lets QProcess notice the exit even when no event loop runs; state() alone
        // would not look for it.
        if (process_->state() != QProcess::NotRunning) process_->waitForFinished(0);
        if (process_->state() != QProcess::NotRunning) return state_;
        // ping ends with 0 when a reply came, 1 when none did, anything else on an error.
        if (process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0)
            return state_ = EchoState::Reply;
        if (process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 1)
            return state_ = EchoState::NoReply;
        // Reached after a crash or an exit code above 1; the text is whatever ping wrote to
        // standard error.
        failure_ = "ping: " +
                   QString::fromLocal8Bit(process_->readAllStandardError()).trimmed().toStdString();
        return state_ = EchoState::Failed;
    }
    std::string failure() const override { return failure_; }

private:
    std::unique_ptr<QProcess> process_;
    EchoState state_ = EchoState::Pending;
    std::string failure_;
};

} // namespace

EchoStart IcmpSocketPinger::sendEcho(const std::array<std::uint8_t, 4>& address,
                                     std::string_view payload) {
    const char* name = kind_ == Kind::Datagram ? "ICMP datagram socket: " : "raw ICMP socket: ";
#ifdef LINTARA_HAS_ICMP_SOCKETS
    const bool raw = kind_ == Kind::Raw;
    const int fd = ::socket(AF_INET, raw ? SOCK_RAW : SOCK_DGRAM, IPPROTO_ICMP);
    // A socket that cannot be opened means Unavailable, which lets FallbackPinger try its next
    // way.
    if (fd < 0) return unavailable(name + systemReason(errno));

    sockaddr_in to{};
    to.sin_family = AF_INET;
    std::memcpy(&to.sin_addr.s_addr, address.data(), 4);

    // Keeps the low 16 bits of the process id: 70000 becomes 4464.
    const std::uint16_t id = static_cast<std::uint16_t>(::getpid());
    const std::uint16_t sequence = nextSequence();
    // The zeroed header also supplies code 0 and the zero checksum field that the calculation
    // below requires.
    std::string packet(kIcmpHeader, '\0');
    packet.append(payload);
    auto* bytes = reinterpret_cast<std::uint8_t*>(packet.data());
    bytes[0] = kEchoRequest;
    bytes[4] = std::uint8_t(id >> 8);
    bytes[5] = std::uint8_t(id);
    bytes[6] = std::uint8_t(sequence >> 8);
    bytes[7] = std::uint8_t(sequence);
    // Has to follow every other write to the packet, because the sum covers header and payload
    // alike.
    const std::uint16_t sum = internetChecksum(bytes, packet.size());
    bytes[2] = std::uint8_t(sum >> 8);
    bytes[3] = std::uint8_t(sum);

    if (::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to) < 0) {
        // Saved first, as close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        return failed(name + systemReason(error));
    }
    // From here the attempt owns the descriptor. It accepts answers only from the address the
    // request went to.
    return {EchoStart::Status::Sent,
            std::make_unique<SocketAttempt>(fd, raw, to.sin_addr.s_addr, id, sequence),
            {}};
#else
    (void)address;
    (void)payload;
    return unavailable(std::string(name) + "not supported here");
#endif
}

EchoStart PingProgramPinger::sendEcho(const std::array<std::uint8_t, 4>& address,
                                      std::string_view) {
    QString program = QString::fromStdString(program_.string());
    if (program.isEmpty()) program = QStandardPaths::findExecutable(QStringLiteral("ping"));
    if (program.isEmpty()) return unavailable("ping program: not found");

    const QString target = QStringLiteral("%1.%2.%3.%4")
                               .arg(address[0])
                               .arg(address[1])
                               .arg(address[2])
                               .arg(address[3]);
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    // Only the exit code and standard error are used, so standard output is dropped and standard
    // error stays readable.
    process->setStandardOutputFile(QProcess::nullDevice());
    // Numeric output, quiet, one request, one second at most; the caller stops waiting earlier.
    process->start(program,
                   {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"),
                    QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("1"), target});
    // Blocks until the program runs or has failed to start; the latter counts as Unavailable, not
    // Failed.
    if (!process->waitForStarted())
        return unavailable("ping program " + program.toStdString() + ": " +
                           process->errorString().toStdString());
    return {EchoStart::Status::Sent, std::make_unique<ProgramAttempt>(std::move(process)), {}};
}

// Availability is tested anew on each call. If the first way is Unavailable and the second Failed,
// the second result is returned and the third way is not tried; if none is available, the message
// joins their reasons with "; ".
EchoStart FallbackPinger::sendEcho(const std::array<std::uint8_t, 4>& address,
                                   std::string_view payload) {
    std::string reasons;
    for (const auto& way : ways_) {
        EchoStart start = way->sendEcho(address, payload);
        if (start.status != EchoStart::Status::Unavailable) return start;
        if (!reasons.empty()) reasons += "; ";
        reasons += start.message;
    }
    return unavailable(reasons.empty() ? std::string("no way to ping is configured") : reasons);
}

std::unique_ptr<IPinger> makeSystemPinger() {
    std::vector<std::unique_ptr<IPinger>> ways;
    // The order decides: a process is started only when neither kind of socket can be opened.
    ways.push_back(std::make_unique<IcmpSocketPinger>(IcmpSocketPinger::Kind::Datagram));
    ways.push_back(std::make_unique<IcmpSocketPinger>(IcmpSocketPinger::Kind::Raw));
    ways.push_back(std::make_unique<PingProgramPinger>());
    return std::make_unique<FallbackPinger>(std::move(ways));
}

} // namespace lintara
