/*
 * Runs a program as a child and lets a test follow its output while it serves. The constructor
 * forks and keeps the read end of one pipe; waitFor and stop move what arrives there into one
 * growing text, which is always searched from its start. Output is read only inside those two
 * calls, so output() shows no more than they have collected. Once stop has seen the exit, the
 * destructor has only the pipe left to close.
 */
#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lintara::test {

// A program in the background, its standard output and error read through one pipe; killed
// when it goes out of scope.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            // execvp wants writable char pointers, so the child points into its own copies, which
            // must not change after argv is filled.
            std::vector<std::string> copies = arguments;
            std::string name = program;
            std::vector<char*> argv{name.data()};
            for (std::string& a : copies) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(name.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        // Once waitpid has collected the child, its number may belong to another process, so it
        // must not be signalled again.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // Reads output until `pattern` matches it or 10 seconds pass; the first group, if any.
    std::optional<std::string> waitFor(const std::regex& pattern) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            // Searching before reading lets text from an earlier call match without any new
            // output.
            if (auto found = search(pattern)) return found;
            pollfd p{out_, POLLIN, 0};
            // Short polls bring the loop back to its deadline while the child is silent.
            if (::poll(&p, 1, 200) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0) break;
            text_.append(buffer, static_cast<std::size_t>(got));
        }
        return search(pattern);
    }

    // Sends `signal` and waits up to 10 seconds for the exit; its code, or -1.
    int stop(int signal) {
        ::kill(pid_, signal);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // The child's last lines can still be in the pipe when it has ended.
                drain();
                // Death by a signal gives -1, as running out of time does.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    const std::string& output() const { return text_; }

private:
    std::optional<std::string> search(const std::regex& pattern) const {
        std::smatch m;
        if (std::regex_search(text_, m, pattern)) return m.size() > 1 ? m[1].str() : m[0].str();
        return std::nullopt;
    }
    // What is left in the pipe after the exit, up to its end.
    void drain() {
        char buffer[4096];
        for (;;) {
            pollfd p{out_, POLLIN, 0};
            // A process the child left behind can hold the pipe open, so a second of silence ends
            // the reading too.
            if (::poll(&p, 1, 1000) <= 0) return;
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0) return;
            text_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string text_;
};

} // namespace lintara::test
