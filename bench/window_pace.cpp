// Runs the game's own loop in a real window and reports updates per second over the first second
// and the whole run, the frames skipped, the spread of the pass interval, and the CPU time of the
// game and of the X server: the game must hold 60 updates a second from the start on any screen,
// without burning a core. The level is played as a player would: a dozen fans placed and aimed,
// each at an angle of its own, then walking to and fro and jumping, the character on screen.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game_screen.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "ui/counted.h"

namespace {

// The game the benchmark plays, made once.
Game& TheGame() {
    static Game game;
    return game;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of another process, from /proc; 0 when it cannot be read.
double ProcessCpuSeconds(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(in, line) || line.rfind(')') == std::string::npos) {
        return 0;
    }
    // The fields after the name in parentheses, from the state (field 3) on.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::vector<std::string> field;
    for (std::string word; fields >> word;) {
        field.push_back(word);
    }
    if (field.size() < 13) {
        return 0;
    }
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (std::atof(field[11].c_str()) + std::atof(field[12].c_str())) / ticks;  // utime, stime
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

constexpr std::int64_t kFans = 12;

// What the player does in pass `pass` of the level: first the fans, a click a pass (place, then
// aim), up in the air of the first level; then walking right and left a second each, with a jump
// now and then, between the walls of its floor.
void Play(std::int64_t pass, platform::PassInput& input) {
    if (pass < 2 * kFans) {
        const int fan = static_cast<int>(pass / 2);
        const int x = 120 + 70 * fan;
        const int y = 120 + 20 * (fan % 5);
        input.click =
            pass % 2 == 0 ? platform::Click{x, y} : platform::Click{x + 40 + 9 * fan, y - 150 + 23 * fan};
        return;
    }
    const std::int64_t walk = pass - 2 * kFans;
    input.keyboard.Set(platform::KeyCode((walk / 60) % 2 == 0 ? "D" : "A"));
    if (walk % 90 < 10) {
        input.keyboard.Set(platform::KeyCode("W"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // driftle-bench-window SECONDS [level|menu] [automatic|software|accelerated] [window|fullscreen|WxH]
    // [X-SERVER-PID]: "menu" measures the idle main menu, "level" the first level played;
    // "fullscreen" fills the screen; WxH opens a window of that size at the screen's corner, as one
    // left so opens again (the picture scaled as in fullscreen, the X server copying all of it
    // where no window manager makes a fullscreen window the screen's size); the X server's CPU is
    // reported when its process is given.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const bool menu = argc > 2 && std::string(argv[2]) == "menu";
    const std::string renderer = argc > 3 ? argv[3] : "automatic";
    const bool fullscreen = argc > 4 && std::string(argv[4]) == "fullscreen";
    const long xServer = argc > 5 ? std::atol(argv[5]) : 0;
    WindowOptions window;
    window.renderer = renderer == "software"      ? RendererChoice::Software
                      : renderer == "accelerated" ? RendererChoice::Accelerated
                                                  : RendererChoice::Automatic;
    window.fullscreen = fullscreen;
    const std::string shape = argc > 4 ? argv[4] : "window";
    if (int w = 0, h = 0; std::sscanf(shape.c_str(), "%dx%d", &w, &h) == 2) {
        window.place = platform::WindowPlace{0, 0, w, h};
    }
    const std::string found = FindAssetDirectory();
    if (!UseAssetDirectory(found.empty() ? DRIFTLE_BENCH_ASSETS : found) || !StartUp(TheGame(), window)) {
        return 1;
    }
    // A fullscreen window settles to the screen's size in its first passes.
    for (int i = 0; i < 30; ++i) {
        TheGame().Pass(platform::BeginPass());
    }
    if (!menu) {
        TheGame().StartPlaying();
    }
    using Clock = std::chrono::steady_clock;
    const platform::PassStats before = platform::Stats();
    const Clock::time_point start = Clock::now();
    const double cpuAtStart = CpuSeconds();
    const double xAtStart = ProcessCpuSeconds(xServer);
    std::vector<double> intervals;
    Clock::time_point last = start;
    long firstSecond = 0;
    double elapsed = 0;
    for (std::int64_t pass = 0; TheGame().Running() && elapsed < seconds; ++pass) {
        platform::PassInput input = platform::BeginPass();
        if (!menu) {
            Play(pass, input);
        }
        TheGame().Pass(input);
        const Clock::time_point now = Clock::now();
        intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        elapsed = std::chrono::duration<double>(now - start).count();
        // The 60th pass is due at 1 s exactly: half a pass of slack lets it count as in time.
        firstSecond += elapsed <= 1.0 + 0.5 / 60.0 ? 1 : 0;
    }
    const double cpu = CpuSeconds() - cpuAtStart;
    const double xCpu = ProcessCpuSeconds(xServer) - xAtStart;
    const platform::PassStats after = platform::Stats();
    const platform::RendererInUse drew = platform::Renderer();
    CloseGameWindow();
    if (intervals.size() < 2) {
        return 1;
    }
    const std::string passes = Counted(static_cast<long long>(intervals.size()), "pass", "passes");
    const long skipped = after.framesSkipped - before.framesSkipped;
    const long drawn = after.framesDrawn - before.framesDrawn;
    std::printf(
        "%s, %s renderer%s: %s in %.3f s: %.2f updates per second (%ld in the first second), "
        "%ld frames drawn, %ld skipped\n",
        menu ? "main menu" : "level with fans", renderer.c_str(),
        fullscreen ? ", fullscreen" : (window.place ? (", a " + shape + " window").c_str() : ""),
        passes.c_str(), elapsed, static_cast<double>(intervals.size()) / elapsed, firstSecond, drawn,
        skipped);
    std::printf("  pass interval ms: p50 %.3f  p99 %.3f  max %.3f;  CPU %.1f %% of a core",
                Percentile(intervals, 0.50), Percentile(intervals, 0.99), Percentile(intervals, 1.0),
                100.0 * cpu / elapsed);
    if (xServer > 0) {
        std::printf(", X server %.1f %%", 100.0 * xCpu / elapsed);
    }
    // The renderer that drew at the end, and why: the automatic choice's may have changed on the way.
    const bool accelerated = drew.kind == platform::RendererKind::Accelerated;
    std::printf("\n  drawn by: %s%s (%s)\n", accelerated ? "accelerated, " : "software",
                accelerated ? drew.device.c_str() : "", drew.why.c_str());
    return 0;
}
