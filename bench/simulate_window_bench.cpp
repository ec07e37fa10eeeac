// The Simulate window serving the largest configuration while a client on loopback reads every
// object's Present_Value as fast as the answers come: how late the window's event loop runs
// (a 10 ms timer's lateness, worst and 99th percentile) and what one refresh of the values costs,
// against the same window idle. A window that stays responsive keeps both far below what a user
// notices (about 100 ms). Runs offscreen.
#include "SilentPrompter.h"

#include "LargestConfiguration.h"
#include "ReadPropertyRequest.h"

#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"
#include "core/shell/AppState.h"
#include "core/simulation/Device.h"
#include "ui/shell/SimulateWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lintara;
namespace fs = std::filesystem;
namespace wire = bacnet::wire;

using bench::SilentPrompter;

// Reads every object in turn, one request in flight, until told to stop.
class Poller {
public:
    Poller(std::uint16_t port, std::vector<wire::ObjectId> objects) : objects_(std::move(objects)) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        server_.sin_family = AF_INET;
        server_.sin_port = htons(port);
        server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval wait{1, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        thread_ = std::thread([this] { run(); });
    }
    ~Poller() {
        stop_.store(true);
        thread_.join();
        ::close(socket_);
    }
    std::uint64_t answers() const { return answers_.load(); }

private:
    void run() {
        std::vector<std::uint8_t> buffer(2048);
        std::uint8_t invokeId = 0;
        for (std::size_t i = 0; !stop_.load(); i = (i + 1) % objects_.size()) {
            const wire::Bytes request =
                bench::readPropertyRequest(objects_[i], wire::property::PresentValue, ++invokeId);
            ::sendto(socket_, request.data(), request.size(), 0,
                     reinterpret_cast<const sockaddr*>(&server_), sizeof server_);
            if (::recv(socket_, buffer.data(), buffer.size(), 0) > 0) ++answers_;
        }
    }

    std::vector<wire::ObjectId> objects_;
    int socket_ = -1;
    sockaddr_in server_{};
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> answers_{0};
    std::thread thread_;
};

struct Program {
    Program() {
        appDir = fs::temp_directory_path() /
                 ("lintara-simulate-window-bench-" + std::to_string(::getpid()));
        const fs::path plant = appDir / "PROJECTS" / "Plant";
        fs::create_directories(plant / "bin");
        bench::writeLargestConfiguration(ConfigurationFolder(plant));
        state = std::make_unique<AppState>();
        if (!startUp(*state, appDir).ok) bench::fail("the program folder does not start");
        activateConfiguration(*state, "Plant");
        window = std::make_unique<SimulateWindow>(*state, prompter);
        window->load();
        // Free ports, so that the benchmark never meets a program of the machine.
        for (QSpinBox* box : window->findChildren<QSpinBox*>()) box->setValue(0);
        window->show();
        window->start();
        if (!window->serving()) bench::fail("the window does not serve the configuration");
        const auto built = simulation::Device::build(loadConfiguration(ConfigurationFolder(plant)));
        for (const simulation::SimObject& o : built.device.objects()) objects.push_back(o.id);
    }
    ~Program() {
        window.reset();
        state.reset();
        fs::remove_all(appDir);
    }

    fs::path appDir;
    SilentPrompter prompter;
    std::unique_ptr<AppState> state;
    std::unique_ptr<SimulateWindow> window;
    std::vector<wire::ObjectId> objects;
};

std::unique_ptr<Program> gProgram;

Program& program() {
    if (!gProgram) gProgram = std::make_unique<Program>();
    return *gProgram;
}

// Runs the window's event loop for two seconds with a 10 ms timer and reports how late the timer
// fired and what the window's own refreshes cost.
void EventLoopLateness(benchmark::State& st, bool polled) {
    Program& p = program();
    std::unique_ptr<Poller> poller;
    if (polled) poller = std::make_unique<Poller>(p.window->servingPort(), p.objects);
    std::vector<double> lateMs;
    std::vector<double> refreshMs;
    std::uint64_t answered = 0;
    for (auto _ : st) {
        lateMs.clear();
        refreshMs.clear();
        const std::uint64_t before = poller ? poller->answers() : 0;
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            lateMs.push_back(std::max(0.0, static_cast<double>(now - last) / 1e6 - 10.0));
            last = now;
            // What the window's own timer does four times a second, timed alone.
            if (lateMs.size() % 25 == 0) {
                QElapsedTimer r;
                r.start();
                p.window->refresh();
                refreshMs.push_back(static_cast<double>(r.nsecsElapsed()) / 1e6);
            }
        });
        tick.start();
        while (clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tick.stop();
        answered = poller ? poller->answers() - before : 0;
        st.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    std::sort(lateMs.begin(), lateMs.end());
    std::sort(refreshMs.begin(), refreshMs.end());
    const auto at = [](const std::vector<double>& v, double q) {
        return v.empty() ? 0.0
                         : v[std::min(v.size() - 1,
                                      static_cast<std::size_t>(q * static_cast<double>(v.size())))];
    };
    st.counters["late_ms_p99"] = at(lateMs, 0.99);
    st.counters["late_ms_max"] = lateMs.empty() ? 0.0 : lateMs.back();
    st.counters["refresh_ms_median"] = at(refreshMs, 0.5);
    st.counters["refresh_ms_max"] = refreshMs.empty() ? 0.0 : refreshMs.back();
    st.counters["requests_per_s"] = static_cast<double>(answered) / 2.0;
}
BENCHMARK_CAPTURE(EventLoopLateness, polled_as_fast_as_answered, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EventLoopLateness, idle, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gProgram.reset();
    return 0;
}
