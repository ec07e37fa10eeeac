#pragma once

#include <chrono>
#include <string>

namespace lintara {

class IPinger;

// Time for the device search, and its way of waiting.
class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual std::chrono::milliseconds now() const = 0;
    // Waits one short step while the windows go on handling their events.
    virtual void waitStep() = 0;
};

// The steady clock, waiting 10 ms steps in a local event loop.
class EventLoopClock final : public WaitClock {
public:
    std::chrono::milliseconds now() const override;
    void waitStep() override;
};

inline constexpr std::chrono::milliseconds kEchoTimeout{400};
inline constexpr std::chrono::milliseconds kSearchTimeLimit{10000};
inline constexpr int kRepliesWanted = 2;

enum class SearchOutcome { Found, NotFound, Error };

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::NotFound;
    bool pingUnavailable = false; // no way to ping could be used on this computer
    std::string message;          // the reason of an Error, where there is one
    int requestsSent = 0;
};

// Pings the address typed by the user until it has answered twice or 10 s have passed. Each
// echo carries the address text and waits up to 400 ms for its reply; an address that is not
// plain dotted IPv4 is an Error before anything is sent. Found when the last echo was answered.
SearchResult searchDevice(IPinger& pinger, WaitClock& clock, const std::string& addressText);

} // namespace lintara
