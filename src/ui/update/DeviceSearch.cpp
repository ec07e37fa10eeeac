/*
 * Times and carries out the search for a device by repeated pings. searchDevice() checks the
 * address, then sends one echo at a time, polls it and lets the clock pass the time between polls.
 * Because EventLoopClock waits in a local event loop, slots of the caller's windows can run before
 * the search returns.
 */
#include "ui/update/DeviceSearch.h"

#include "platform/Pinger.h"
#include "core/common/Ipv4.h"

#include <QEventLoop>
#include <QTimer>

namespace lintara {

// Counted from an arbitrary point, so only differences between two readings mean anything.
std::chrono::milliseconds EventLoopClock::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void EventLoopClock::waitStep() {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

SearchResult searchDevice(IPinger& pinger, WaitClock& clock, const std::string& addressText) {
    SearchResult result;
    const auto address = parsePlainIpv4(addressText);
    if (!address) {
        result.outcome = SearchOutcome::Error;
        return result;
    }
    const auto start = clock.now();
    auto sinceStart = [&] { return clock.now() - start; };
    int replies = 0;
    bool lastAnswered = false;
    do {
        const auto attemptStart = clock.now();
        auto inAttempt = [&] { return clock.now() - attemptStart <= kEchoTimeout; };
        EchoStart sent = pinger.sendEcho(*address, addressText);
        if (sent.status != EchoStart::Status::Sent) {
            result.outcome = SearchOutcome::Error;
            result.pingUnavailable = sent.status == EchoStart::Status::Unavailable;
            result.message = sent.message;
            return result;
        }
        ++result.requestsSent;
        EchoState state;
        // Polling comes before the time check, so a reply that arrives during the last wait step
        // still counts.
        while ((state = sent.attempt->poll()) == EchoState::Pending && inAttempt())
            clock.waitStep();
        if (state == EchoState::Failed) {
            result.outcome = SearchOutcome::Error;
            result.message = sent.attempt->failure();
            return result;
        }
        // A timeout leaves the state Pending, which counts as no answer.
        lastAnswered = state == EchoState::Reply;
        if (lastAnswered) {
            ++replies;
        } else {
            // An answer without data can come at once; the next request still waits its turn.
            while (inAttempt() && sinceStart() <= kSearchTimeLimit) clock.waitStep();
        }
    } while (replies < kRepliesWanted && sinceStart() <= kSearchTimeLimit);
    // The replies need not be consecutive: reply, silence, reply is Found, while one reply
    // followed by silence up to the limit is NotFound.
    result.outcome = lastAnswered ? SearchOutcome::Found : SearchOutcome::NotFound;
    return result;
}

} // namespace lintara
