#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

enum class EchoState {
    Pending, // no answer yet
    Reply,   // an echo reply that carried data
    NoReply, // an answer without data: no reply, or a reply that was empty
    Failed,  // the network refused the request; see failure()
};

// One echo request on its way. It is abandoned by destroying it.
class EchoAttempt {
public:
    virtual ~EchoAttempt() = default;
    // Looks for the answer without blocking.
    virtual EchoState poll() = 0;
    virtual std::string failure() const { return {}; }
};

struct EchoStart {
    enum class Status {
        Sent,
        Unavailable, // this way of pinging cannot be used on this computer
        Failed,      // it can, but the request could not be sent
    };
    Status status = Status::Unavailable;
    std::unique_ptr<EchoAttempt> attempt; // set when Sent
    std::string message;                  // the reason when not Sent
};

// Sends ICMP echo requests to IPv4 addresses.
class IPinger {
public:
    virtual ~IPinger() = default;
    virtual EchoStart sendEcho(const std::array<std::uint8_t, 4>& address,
                               std::string_view payload) = 0;
};

// An ICMP socket: the datagram kind that unprivileged users may open where the system allows
// it, or the raw kind that needs the privilege.
class IcmpSocketPinger final : public IPinger {
public:
    enum class Kind { Datagram, Raw };
    explicit IcmpSocketPinger(Kind kind) : kind_(kind) {}
    EchoStart sendEcho(const std::array<std::uint8_t, 4>& address,
                       std::string_view payload) override;

private:
    Kind kind_;
};

// The system's ping program, which holds the privilege itself. It is started directly, never
// through a shell, with fixed arguments and the address in plain decimal; its own data pattern
// is sent, not the payload.
class PingProgramPinger final : public IPinger {
public:
    // An empty path looks the program up on the search path.
    explicit PingProgramPinger(std::filesystem::path program = {}) : program_(std::move(program)) {}
    EchoStart sendEcho(const std::array<std::uint8_t, 4>& address,
                       std::string_view payload) override;

private:
    std::filesystem::path program_;
};

// Tries its ways in order and uses the first that is available.
class FallbackPinger final : public IPinger {
public:
    explicit FallbackPinger(std::vector<std::unique_ptr<IPinger>> ways) : ways_(std::move(ways)) {}
    EchoStart sendEcho(const std::array<std::uint8_t, 4>& address,
                       std::string_view payload) override;

private:
    std::vector<std::unique_ptr<IPinger>> ways_;
};

// Datagram socket, raw socket, then the ping program.
std::unique_ptr<IPinger> makeSystemPinger();

} // namespace lintara
