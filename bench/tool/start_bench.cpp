// Starts KXR_JOY_SETUP and a bare Qt window (bench_bare_window) as a user would, one after the
// other, each in a throw-away home, and watches them from outside through the X server: when
// the first window maps and answers a _NET_WM_PING (its event loop ran after the first paint),
// when the main window does, the resident memory once it has settled, and the CPU it costs while
// idle. Every figure is also given as a ratio to the bare window of the same run, so it holds
// from one host to another; the idle CPU also against a bare window running beside the program
// over the same span, since the host's load moves from one span to the next. Needs an X server
// without a window manager (Xvfb); prints tables for bench/README.md.
//
//   bench_start [--runs N] [--idle-ms N] [--settle-ms N] [--no-idle]
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class X {
public:
    X()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) {
            std::fprintf(stderr, "bench_start: no X display\n");
            std::exit(1);
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // Qt answers a ping to the root with one mask or the other, depending on its version
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_pid = atom("_NET_WM_PID");
        m_name = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        xcb_flush(m_c);
    }
    ~X() { xcb_disconnect(m_c); }

    xcb_atom_t atom(const char *name)
    {
        auto *r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    std::string property(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
    {
        auto *r = xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, prop, type, 0, 1024), nullptr);
        std::string v;
        if (r && xcb_get_property_value_length(r) > 0)
            v.assign(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        std::free(r);
        return v;
    }
    pid_t windowPid(xcb_window_t w)
    {
        const std::string v = property(w, m_pid, XCB_ATOM_CARDINAL);
        if (v.size() < 4)
            return 0;
        uint32_t pid = 0;
        std::memcpy(&pid, v.data(), 4);
        return static_cast<pid_t>(pid);
    }
    std::string title(xcb_window_t w)
    {
        std::string t = property(w, m_name, m_utf8);
        return t.empty() ? property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : t;
    }
    void ping(xcb_window_t w, uint32_t token)
    {
        xcb_client_message_event_t e {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = m_protocols;
        e.data.data32[0] = m_ping;
        e.data.data32[1] = token;
        e.data.data32[2] = w;
        xcb_send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&e));
        xcb_flush(m_c);
    }
    // the ping's answer comes back to the root window
    bool isPong(const xcb_generic_event_t *ev, xcb_window_t *window) const
    {
        if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(ev);
        if (m->type != m_protocols || m->data.data32[0] != m_ping)
            return false;
        *window = m->data.data32[2];
        return true;
    }
    // the next event, or none after `timeoutMs`
    xcb_generic_event_t *next(int timeoutMs)
    {
        if (auto *ev = xcb_poll_for_event(m_c))
            return ev;
        pollfd p { xcb_get_file_descriptor(m_c), POLLIN, 0 };
        if (::poll(&p, 1, timeoutMs) <= 0)
            return nullptr;
        return xcb_poll_for_event(m_c);
    }
    void drain()
    {
        while (auto *ev = xcb_poll_for_event(m_c))
            std::free(ev);
    }

private:
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = 0, m_ping = 0, m_pid = 0, m_name = 0, m_utf8 = 0;
};

struct Program {
    std::string name; // as printed
    fs::path binary;
    std::vector<std::string> arguments;
    std::string mainTitle; // part of the main window's title
    bool idle = true; // the idle CPU is measured
    bool memory = false; // the resident memory is measured
};

struct Figures {
    double firstAnswerMs = 0; // the first window (a splash or the main window) answered
    double mainMapMs = 0;
    double mainAnswerMs = 0;
    double rssMb = 0;
    double idleCpuPercent = 0;
    // a bare window started beside the program once it had settled, over the same idle span:
    // both then see the same load on the host, which moves from one span to the next
    double besideBarePercent = 0;
    bool ok = false;
};

// CPU seconds of all the process's threads, in nanoseconds (the scheduler's own count, finer
// than the clock ticks of /proc/PID/stat)
double cpuSeconds(pid_t pid)
{
    double ns = 0;
    std::error_code ec;
    for (const auto &task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu)
            ns += onCpu;
    }
    return ns / 1e9;
}

double rssMb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// waits `ms` while answering the X connection's events, so the server never waits on us
void idleFor(X &x, double ms)
{
    const double end = nowMs() + ms;
    for (double left = ms; left > 0; left = end - nowMs())
        if (auto *ev = x.next(static_cast<int>(std::min(left, 500.0)) + 1))
            std::free(ev);
}

void freshHome(const fs::path &home)
{
    fs::remove_all(home);
    for (const char *sub : { "data", "config", "cache", "run" })
        fs::create_directories(home / sub);
    fs::permissions(home / "run", fs::perms::owner_all);
}

// the program as a user would start it, in a home of its own
pid_t spawn(const Program &p, const fs::path &home)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("LOCALAPPDATA");
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(p.binary.c_str()));
        for (const auto &a : p.arguments)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        ::freopen("/dev/null", "w", stdout);
        ::execv(p.binary.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

void stop(pid_t child)
{
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// `beside`: the bare window measured beside the program, or none
Figures launch(X &x, const Program &p, const fs::path &home, int settleMs, int idleMs, const Program *beside)
{
    freshHome(home);
    x.drain();
    Figures f;
    const double t0 = nowMs();
    const pid_t child = spawn(p, home);
    std::map<xcb_window_t, bool> pinged; // window: it is the main window
    const double limit = t0 + 20000;
    while (f.mainAnswerMs == 0 && nowMs() < limit) {
        xcb_generic_event_t *ev = x.next(100);
        if (!ev)
            continue;
        xcb_window_t w = 0;
        if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            w = reinterpret_cast<xcb_map_notify_event_t *>(ev)->window;
            if (x.windowPid(w) == child && !pinged.count(w)) {
                const bool main = x.title(w).find(p.mainTitle) != std::string::npos;
                if (main)
                    f.mainMapMs = nowMs() - t0;
                pinged[w] = main;
                x.ping(w, static_cast<uint32_t>(w));
            }
        } else if (x.isPong(ev, &w) && pinged.count(w)) {
            const double at = nowMs() - t0;
            if (f.firstAnswerMs == 0)
                f.firstAnswerMs = at;
            if (pinged[w])
                f.mainAnswerMs = at;
        }
        std::free(ev);
    }
    f.ok = f.mainAnswerMs > 0;
    if (f.ok && (p.memory || (p.idle && idleMs > 0))) {
        idleFor(x, settleMs);
        f.rssMb = rssMb(child);
        if (p.idle && idleMs > 0) {
            pid_t bare = 0;
            const fs::path bareHome = home.string() + "-beside";
            if (beside) {
                freshHome(bareHome);
                bare = spawn(*beside, bareHome);
                idleFor(x, 2000); // it maps and paints within a few tens of milliseconds
            }
            const double before = cpuSeconds(child);
            const double bareBefore = bare ? cpuSeconds(bare) : 0;
            const double from = nowMs();
            idleFor(x, idleMs);
            const double seconds = (nowMs() - from) / 1000.0;
            f.idleCpuPercent = (cpuSeconds(child) - before) / seconds * 100.0;
            if (bare) {
                f.besideBarePercent = (cpuSeconds(bare) - bareBefore) / seconds * 100.0;
                stop(bare);
                fs::remove_all(bareHome);
            }
        }
    }
    stop(child);
    x.drain();
    fs::remove_all(home);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 9;
    int idleMs = 20000;
    int settleMs = 8000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--idle-ms" && i + 1 < argc)
            idleMs = std::atoi(argv[++i]);
        else if (a == "--settle-ms" && i + 1 < argc)
            settleMs = std::atoi(argv[++i]);
        else if (a == "--no-idle")
            idleMs = 0;
        else {
            std::fprintf(stderr, "usage: bench_start [--runs N] [--idle-ms N] [--settle-ms N] [--no-idle]\n");
            return 2;
        }
    }
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path work = fs::temp_directory_path() / ("kxr-bench-start-" + std::to_string(::getpid()));
    fs::create_directories(work);
    // the virtual controller with its axes held still; buttons still come and go
    const fs::path still = work / "still.json";
    {
        std::ofstream out(still);
        out << R"({ "controllers": [ { "profile": "demo", "activity": "demo", "port": 4, "axes": [)"
               R"( { "axis": 1, "centre": 30000 }, { "axis": 2, "centre": 30000 },)"
               R"( { "axis": 3, "centre": 8000, "span": 8000 }, { "axis": 4, "centre": 8000, "span": 8000 } ],)"
               R"( "lifetime": 42, "grips": [ { "port": 5, "status": [1, 2, 0, 0, 0, 0, 0, 0, 0] } ] } ] })";
    }
    const fs::path tool = bin / "KXR_JOY_SETUP";
    const std::vector<Program> programs = {
        { "bare window", bin / "bench_bare_window", {}, "bare window", true, true },
        { "no controller", tool, {}, "KXR-JOY-", true, true },
        { "virtual controller, moving axes", tool, { "--simulate" }, "KXR-JOY-", true, false },
        { "virtual controller, axes held still", tool, { "--simulate=" + still.string() }, "KXR-JOY-", true, false },
    };
    X x;
    std::vector<std::vector<Figures>> all(programs.size());
    for (int r = 0; r < runs; ++r) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const Figures f = launch(x, programs[i], work / "home", settleMs, idleMs, i > 0 ? &programs[0] : nullptr);
            if (!f.ok)
                std::fprintf(stderr, "run %d: %s did not answer\n", r + 1, programs[i].name.c_str());
            std::fprintf(stderr,
                "run %d %-36s first answer %6.1f ms, main mapped %6.1f ms, answering %6.1f ms, %5.1f MB, %.2f %% "
                "(bare beside it %.2f %%)\n",
                r + 1, programs[i].name.c_str(), f.firstAnswerMs, f.mainMapMs, f.mainAnswerMs, f.rssMb,
                f.idleCpuPercent, f.besideBarePercent);
            all[i].push_back(f);
        }
    }
    fs::remove_all(work);

    // per run against the bare window of the same run, then the median over the runs
    const auto ratios = [&](std::size_t i, double Figures::*field) {
        std::vector<double> v;
        for (int r = 0; r < runs; ++r)
            if (all[0][r].*field > 0)
                v.push_back(all[i][r].*field / (all[0][r].*field));
        return median(v);
    };
    const auto values = [&](std::size_t i, double Figures::*field) {
        std::vector<double> v;
        for (const Figures &f : all[i])
            v.push_back(f.*field);
        return median(v);
    };
    std::printf("Medians of %d runs; ratios are taken run by run against the bare window of the same run.\n\n", runs);
    // the first window is what the user sees answer; the main window comes after the start-up's
    // 200 ms pause, which no faster code shortens
    std::printf("| program | first window answering | ratio to bare | main window answering | ratio to bare |\n"
                "|---|---|---|---|---|\n");
    for (std::size_t i = 0; i < programs.size(); ++i)
        std::printf("| %s | %.0f ms | %.2f | %.0f ms | %.2f |\n", programs[i].name.c_str(),
            values(i, &Figures::firstAnswerMs), ratios(i, &Figures::firstAnswerMs), values(i, &Figures::mainAnswerMs),
            ratios(i, &Figures::mainAnswerMs));
    std::printf("\n| program | resident memory after %d s | above bare |\n|---|---|---|\n", settleMs / 1000);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        if (!programs[i].memory && idleMs == 0)
            continue;
        std::vector<double> above;
        for (int r = 0; r < runs; ++r)
            above.push_back(all[i][r].rssMb - all[0][r].rssMb);
        std::printf(
            "| %s | %.1f MB | %+.1f MB |\n", programs[i].name.c_str(), values(i, &Figures::rssMb), median(above));
    }
    if (idleMs > 0) {
        // the same span's bare window beside it, run by run
        const auto besideRatio = [&](std::size_t i) {
            std::vector<double> v;
            for (const Figures &f : all[i])
                if (f.besideBarePercent > 0)
                    v.push_back(f.idleCpuPercent / f.besideBarePercent);
            return v.empty() ? 0.0 : median(v);
        };
        std::printf("\n| program | idle CPU over %d s (share of one core) | ratio to bare | bare beside it | ratio to "
                    "bare beside it |\n|---|---|---|---|---|\n",
            idleMs / 1000);
        for (std::size_t i = 0; i < programs.size(); ++i) {
            if (i == 0) {
                std::printf(
                    "| %s | %.2f %% | 1.00 | | |\n", programs[i].name.c_str(), values(i, &Figures::idleCpuPercent));
                continue;
            }
            std::printf("| %s | %.2f %% | %.2f | %.2f %% | %.2f |\n", programs[i].name.c_str(),
                values(i, &Figures::idleCpuPercent), ratios(i, &Figures::idleCpuPercent),
                values(i, &Figures::besideBarePercent), besideRatio(i));
        }
    }
    return 0;
}
