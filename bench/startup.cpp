// Start-up time and peak memory of a program that shows a window: kelpo under
// KELPO_STARTUP_PROBE, and bare_sdl as its floor. Each run is spawned with its standard output
// on a pipe; the program prints "first-frame-ns T peak-rss-kb M" (the monotonic clock at the
// present that put its first picture on the screen, and its peak resident set then) and exits.
// The start-up time is T minus the moment just before the spawn. The peak memory is the
// program's own VmHWM: the maximum resident set that wait4 reports would also count the pages
// of this process, whose memory the child shares until it has started the program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench.h"

extern char** environ;

namespace {

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

constexpr int kTimeoutMs = 30000;

struct OneRun {
    bool ok = false;
    std::string error;
    double ms = 0;
    long rssKb = 0;
};

}  // namespace

ChildOutput RunForOutput(const std::vector<std::string>& argv, const std::vector<std::string>* env, int timeoutMs,
                         bool quietStderr, long long* startedNs) {
    ChildOutput r;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        r.error = "no pipe";
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (quietStderr) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    if (env) {
        for (const std::string& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }

    pid_t pid = 0;
    if (startedNs) *startedNs = MonotonicNs();
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        r.error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return r;
    }
    char buf[512];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) {
            kill(pid, SIGKILL);
            r.timedOut = true;
            break;
        }
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        r.text.append(buf, size_t(n));
    }
    close(out[0]);
    waitpid(pid, &r.status, 0);
    return r;
}

namespace {

OneRun RunOnce(const std::vector<std::string>& argv, const std::vector<std::string>& envStrings) {
    OneRun r;
    long long spawnedAt = 0;
    const ChildOutput child = RunForOutput(argv, &envStrings, kTimeoutMs, true, &spawnedAt);
    if (!child.error.empty()) {
        r.error = child.error;
        return r;
    }
    if (child.timedOut) r.error = argv[0] + " showed no first frame within 30 s";
    const std::string& text = child.text;
    const int status = child.status;
    const size_t at = text.find("first-frame-ns ");
    if (r.error.empty() && at == std::string::npos)
        r.error = argv[0] + " ended without a first frame (status " + std::to_string(status) + ")";
    if (!r.error.empty()) return r;
    const long long shownAt = std::stoll(text.substr(at + 15));
    r.ms = double(shownAt - spawnedAt) / 1e6;
    const size_t rssAt = text.find("peak-rss-kb ");
    r.rssKb = rssAt == std::string::npos ? 0 : std::stol(text.substr(rssAt + 12));
    r.ok = true;
    return r;
}

}  // namespace

ProcessFigures MeasureStartup(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                              int runs) {
    ProcessFigures f;
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!env.count(name)) envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
    std::vector<double> times;
    std::vector<long> rss;
    for (int i = 0; i < runs; ++i) {
        const OneRun r = RunOnce(argv, envStrings);
        if (!r.ok) {
            f.error = r.error;
            return f;
        }
        times.push_back(r.ms);
        rss.push_back(r.rssKb);
    }
    std::sort(times.begin(), times.end());
    std::sort(rss.begin(), rss.end());
    f.startupMs = times[times.size() / 2];
    f.peakRssKb = rss[rss.size() / 2];
    f.runs = runs;
    f.ok = true;
    return f;
}
