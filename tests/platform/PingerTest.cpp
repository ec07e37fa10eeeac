// ICMP echo: the order of the ways to ping, and real echoes to the loopback address only.
#include "platform/Pinger.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace lintara::test {
namespace {

using ::testing::HasSubstr;
using Status = EchoStart::Status;

const std::array<std::uint8_t, 4> kLoopback = {127, 0, 0, 1};

class ScriptedWay final : public IPinger {
public:
    ScriptedWay(Status status, std::string name, std::vector<std::string>& calls)
        : status_(status), name_(std::move(name)), calls_(calls) {}
    EchoStart sendEcho(const std::array<std::uint8_t, 4>&, std::string_view) override {
        calls_.push_back(name_);
        if (status_ != Status::Sent) return {status_, nullptr, name_ + " says no"};
        struct Answered final : EchoAttempt {
            EchoState poll() override { return EchoState::Reply; }
        };
        return {Status::Sent, std::make_unique<Answered>(), {}};
    }

private:
    Status status_;
    std::string name_;
    std::vector<std::string>& calls_;
};

TEST(FallbackPinger, UsesTheFirstAvailableWayInOrder) {
    struct Case {
        const char* name;
        std::vector<Status> ways;
        Status expected;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"first works", {Status::Sent, Status::Sent, Status::Sent}, Status::Sent, {"dgram"}},
        {"raw after datagram",
         {Status::Unavailable, Status::Sent, Status::Sent},
         Status::Sent,
         {"dgram", "raw"}},
        {"program last",
         {Status::Unavailable, Status::Unavailable, Status::Sent},
         Status::Sent,
         {"dgram", "raw", "program"}},
        // A way that can be used but fails to send is the answer: no other way hides the fault.
        {"failure stops", {Status::Failed, Status::Sent, Status::Sent}, Status::Failed, {"dgram"}},
        {"none",
         {Status::Unavailable, Status::Unavailable, Status::Unavailable},
         Status::Unavailable,
         {"dgram", "raw", "program"}},
    };
    const char* names[] = {"dgram", "raw", "program"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;
        std::vector<std::unique_ptr<IPinger>> ways;
        for (std::size_t i = 0; i < c.ways.size(); ++i)
            ways.push_back(std::make_unique<ScriptedWay>(c.ways[i], names[i], calls));
        FallbackPinger pinger(std::move(ways));
        const EchoStart start = pinger.sendEcho(kLoopback, "127.0.0.1");
        EXPECT_EQ(start.status, c.expected);
        EXPECT_EQ(start.attempt != nullptr, c.expected == Status::Sent);
        EXPECT_EQ(calls, c.asked);
        if (c.expected == Status::Unavailable) { // every reason is told
            for (const char* name : names) EXPECT_THAT(start.message, HasSubstr(name));
        }
    }
}

TEST(FallbackPinger, WithoutWaysIsUnavailableWithAReason) {
    FallbackPinger pinger({});
    const EchoStart start = pinger.sendEcho(kLoopback, "127.0.0.1");
    EXPECT_EQ(start.status, Status::Unavailable);
    EXPECT_FALSE(start.message.empty());
}

TEST(PingProgramPinger, AMissingProgramIsUnavailable) {
    PingProgramPinger pinger("/nonexistent/ping");
    EXPECT_EQ(pinger.sendEcho(kLoopback, "127.0.0.1").status, Status::Unavailable);
}

// One real echo to 127.0.0.1 through each way this computer allows; a way it does not allow is
// skipped, as long as it says why.
class LoopbackEcho : public ::testing::TestWithParam<const char*> {};

std::unique_ptr<IPinger> wayNamed(std::string_view name) {
    if (name == "datagram")
        return std::make_unique<IcmpSocketPinger>(IcmpSocketPinger::Kind::Datagram);
    if (name == "raw") return std::make_unique<IcmpSocketPinger>(IcmpSocketPinger::Kind::Raw);
    if (name == "program") return std::make_unique<PingProgramPinger>();
    return makeSystemPinger();
}

TEST_P(LoopbackEcho, GetsAReplyWithData) {
    auto pinger = wayNamed(GetParam());
    const EchoStart start = pinger->sendEcho(kLoopback, "127.0.0.1");
    if (start.status == Status::Unavailable) {
        EXPECT_FALSE(start.message.empty());
        GTEST_SKIP() << start.message;
    }
    ASSERT_EQ(start.status, Status::Sent) << start.message;
    // Loopback answers at once; the generous bound only keeps a broken way from hanging.
    EchoState state = EchoState::Pending;
    for (int i = 0; i < 500 && state == EchoState::Pending; ++i) {
        state = start.attempt->poll();
        if (state == EchoState::Pending) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A ping program installed without its privilege can only say so.
    if (state == EchoState::Failed && start.attempt->failure().find("ermi") != std::string::npos)
        GTEST_SKIP() << start.attempt->failure();
    EXPECT_EQ(state, EchoState::Reply) << start.attempt->failure();
}

INSTANTIATE_TEST_SUITE_P(EachWay, LoopbackEcho,
                         ::testing::Values("datagram", "raw", "program", "system"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace lintara::test
