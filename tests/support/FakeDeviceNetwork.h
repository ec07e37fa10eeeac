#pragma once

#include "platform/Pinger.h"
#include "ui/update/DeviceSearch.h"

#include <QCoreApplication>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace lintara::test {

// Virtual time: each wait step moves it on by 10 ms and lets the windows handle their events.
class FakeClock final : public WaitClock {
public:
    std::chrono::milliseconds time{5000};
    int steps = 0;
    std::chrono::milliseconds now() const override { return time; }
    void waitStep() override {
        time += std::chrono::milliseconds(10);
        ++steps;
        QCoreApplication::processEvents();
    }
};

// A device that answers as told, without any network.
class FakePinger final : public IPinger {
public:
    enum class Device {
        Answers,      // a reply with data after `pollsBeforeAnswer` looks
        Silent,       // never answers
        AnswersEmpty, // at once, with a reply that carries no data
        SendFails,    // the request cannot be sent
        Unavailable,  // no way to ping on this computer
        LaterFails,   // sent, then the network reports an error
    };
    Device device = Device::Answers;
    int pollsBeforeAnswer = 3;
    std::vector<std::array<std::uint8_t, 4>> addresses;
    std::vector<std::string> payloads;

    EchoStart sendEcho(const std::array<std::uint8_t, 4>& address,
                       std::string_view payload) override {
        addresses.push_back(address);
        payloads.emplace_back(payload);
        switch (device) {
        case Device::SendFails:
            return {EchoStart::Status::Failed, nullptr, "network is unreachable"};
        case Device::Unavailable:
            return {EchoStart::Status::Unavailable, nullptr, "no ICMP here"};
        default:
            return {EchoStart::Status::Sent, std::make_unique<Attempt>(*this), {}};
        }
    }

private:
    struct Attempt final : EchoAttempt {
        explicit Attempt(const FakePinger& owner) : owner(owner) {}
        EchoState poll() override {
            switch (owner.device) {
            case Device::Silent:
                return EchoState::Pending;
            case Device::AnswersEmpty:
                return EchoState::NoReply;
            case Device::LaterFails:
                return EchoState::Failed;
            default:
                return ++polls > owner.pollsBeforeAnswer ? EchoState::Reply : EchoState::Pending;
            }
        }
        std::string failure() const override { return "host is down"; }
        const FakePinger& owner;
        int polls = 0;
    };
};

} // namespace lintara::test
