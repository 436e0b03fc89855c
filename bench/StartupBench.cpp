#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/PrivateXvfb.h"

// Start-up and memory of the real game binary, measured from outside as a player meets it:
// process start to the first presented frame, to the first frame the next procedure answers
// in (the loading screen closes), and the resident memory of a windowed run.

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using Xvfb = testsupport::Xvfb;

// Resident memory of a process: all of it, and the part in anonymous mappings and the heap
// (the game's own allocations, plus what the GL driver allocates itself: an upper bound of
// ours). The driver's code and data files are the rest.
struct Resident {
    double allKiB = 0, anonymousKiB = 0;
};

Resident ReadResident(pid_t pid) {
    Resident r;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool anonymous = false;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        // A mapping's header: "start-end perms offset dev inode [path]".
        std::istringstream head(line);
        std::string range, perms, offset, dev, inode, path;
        if (line.find(" kB") == std::string::npos) {
            head >> range >> perms >> offset >> dev >> inode;
            std::getline(head, path);
            path.erase(0, path.find_first_not_of(' '));
            anonymous = path.empty() || path == "[heap]" || path.rfind("[anon", 0) == 0;
            continue;
        }
        if (line.rfind("Rss:", 0) == 0) {
            const double kib = std::strtod(line.c_str() + 4, nullptr);
            r.allKiB += kib;
            if (anonymous) r.anonymousKiB += kib;
        }
    }
    return r;
}

double PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr);
    return 0;
}

struct Launch {
    std::optional<double> firstFrameMs, interactiveMs;
    Resident resident;  // the most seen while it ran
    double peakKiB = 0;
    std::string error;
};

// Starts the game with a fresh data folder, reads its log until the loading screen closes,
// keeps it running `settleSeconds` longer (sampling memory when that is above 0), then ends it.
Launch Run(const std::vector<std::pair<std::string, std::string>>& env, double settleSeconds) {
    Launch out;
    // Reading the memory maps costs time of its own: only the memory benchmark pays for it.
    const bool sampleMemory = settleSeconds > 0;
    std::string templ = (std::filesystem::temp_directory_path() / "gearyard_startup_XXXXXX").string();
    char* folder = mkdtemp(templ.data());
    if (!folder) {
        out.error = "no temporary folder";
        return out;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        out.error = "no pipe";
        return out;
    }
    // GEARYARD_BENCH_GAME names another build's binary to compare against.
    const char* other = std::getenv("GEARYARD_BENCH_GAME");
    const std::string binary = other && *other ? other : std::string(GEARYARD_BIN_DIR) + "/gearyard";
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(binary.c_str(), "gearyard", "--data-dir", folder, "--size", "720x1280",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string pending;
    Clock::time_point settleUntil = Clock::time_point::max();
    const Clock::time_point giveUp = start + std::chrono::seconds(20);
    while (Clock::now() < std::min(settleUntil, giveUp)) {
        pollfd p{fds[0], POLLIN, 0};
        poll(&p, 1, 20);
        char buffer[4096];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (!out.firstFrameMs && line.find("first frame presented") != std::string::npos)
                out.firstFrameMs = Ms(Clock::now() - start);
            if (!out.interactiveMs && line.find("loading screen closed") != std::string::npos) {
                out.interactiveMs = Ms(Clock::now() - start);
                settleUntil = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(settleSeconds));
            }
        }
        if (sampleMemory) {
            const Resident now = ReadResident(pid);
            out.resident.allKiB = std::max(out.resident.allKiB, now.allKiB);
            out.resident.anonymousKiB = std::max(out.resident.anonymousKiB, now.anonymousKiB);
            out.peakKiB = std::max(out.peakKiB, PeakKiB(pid));
        }
        if (n == 0) break;  // the game ended
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    std::filesystem::remove_all(folder);
    if (!out.firstFrameMs || !out.interactiveMs)
        out.error = "the game ended or stalled before its loading screen closed";
    return out;
}

std::vector<std::pair<std::string, std::string>> Environment(bool window, Xvfb& x) {
    if (!window) return {{"SDL_VIDEODRIVER", "offscreen"}};
    return {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.name}};
}

// Argument: 0 offscreen (Mesa's EGL, no display), 1 a window on a private Xvfb. `interactive`
// picks the moment timed: the first presented frame, or the loading screen closing as the launch
// hands over to its next procedure (the first frame that answers the player).
void Startup(benchmark::State& state, bool interactive) {
    const bool window = state.range(0) == 1;
    Xvfb x;
    if (window && !x.Start()) return state.SkipWithError("no Xvfb here");
    std::vector<double> first, ready;
    for (auto _ : state) {
        const Launch l = Run(Environment(window, x), 0.0);
        if (!l.error.empty()) return state.SkipWithError(l.error.c_str());
        first.push_back(*l.firstFrameMs);
        ready.push_back(*l.interactiveMs);
        state.SetIterationTime((interactive ? *l.interactiveMs : *l.firstFrameMs) / 1000.0);
    }
    state.counters["first_frame_ms"] = Median(first);
    state.counters["interactive_ms"] = Median(ready);
}

void BM_StartupToFirstFrame(benchmark::State& state) { Startup(state, false); }
BENCHMARK(BM_StartupToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StartupToInteractive(benchmark::State& state) { Startup(state, true); }
BENCHMARK(BM_StartupToInteractive)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A windowed run through its first two seconds after the loading screen: the peak resident
// memory and the most of it in anonymous mappings and the heap at any moment.
void BM_WindowedMemory(benchmark::State& state) {
    Xvfb x;
    if (!x.Start()) return state.SkipWithError("no Xvfb here");
    std::vector<double> peak, anonymous;
    for (auto _ : state) {
        const Launch l = Run(Environment(true, x), 2.0);
        if (!l.error.empty()) return state.SkipWithError(l.error.c_str());
        peak.push_back(l.peakKiB / 1024.0);
        anonymous.push_back(l.resident.anonymousKiB / 1024.0);
        state.SetIterationTime(*l.interactiveMs / 1000.0);
    }
    state.counters["peak_mib"] = Median(peak);
    state.counters["anon_heap_mib"] = Median(anonymous);
}
BENCHMARK(BM_WindowedMemory)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
