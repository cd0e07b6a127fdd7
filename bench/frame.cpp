// One frame of the main scene headless at the reference size: the simulation
// step and the drawing into the offscreen image. Also reports the peak
// resident memory of the process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "composition/GameInput.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "platform/HeadlessBackend.h"
#include "platform/SdlRenderer.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "screens/MainScreenNavigationSystem.h"
#include "screens/NavigationSystem.h"
#include "state/GameState.h"
#include "world/yard/MinionSpawner.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Peak resident set size in MiB, from the kernel's accounting.
double PeakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

struct Fixture {
    int width;
    int height;
    std::filesystem::path dir;
    rf::HeadlessBackend backend;
    rf::GameRoot root;
    rf::GameInput input;

    static rf::HeadlessBackendOptions Options(int w, int h) {
        rf::HeadlessBackendOptions o;
        o.width = w;
        o.height = h;
        return o;
    }
    static rf::GameRootOptions RootOptions(const std::filesystem::path& d) {
        rf::GameRootOptions o;
        o.dataDir = d;
        o.gameTimeClock = true;
        // A player past the guided first minutes: every line shows.
        o.tutorialFinished = true;
        return o;
    }

    Fixture(int w, int h, const std::filesystem::path& d) : Fixture(w, h, d, RootOptions(d)) {}
    Fixture(int w, int h, const std::filesystem::path& d, const rf::GameRootOptions& options)
        : width(w), height(h), dir(d), backend(Options(w, h)), root(options, backend.Audio()) {}

    void Step() { root.Frame(kFrame, input, width, height); }
    void Draw() {
        root.Draw(backend.Renderer());
        backend.Present();
    }
    void Frame() {
        Step();
        Draw();
    }

    const rf::SoftwareRasterizer::Counters& Drawn() {
        return static_cast<rf::SdlRenderer&>(backend.Renderer()).Rasterizer().Count();
    }
};

// What the rasteriser did per frame over the timed loop: pixels written
// (overdraw shows here), triangles and the pairs filled as rectangles.
void CountDrawing(benchmark::State& state, const rf::SoftwareRasterizer::Counters& before,
                  const rf::SoftwareRasterizer::Counters& after, double framesDrawn = 0.0) {
    const double frames =
        std::max<double>(1.0, framesDrawn > 0.0 ? framesDrawn : static_cast<double>(state.iterations()));
    state.counters["kpixels"] = static_cast<double>(after.pixels - before.pixels) / frames / 1000.0;
    state.counters["triangles"] = static_cast<double>(after.triangles - before.triangles) / frames;
    state.counters["rects"] = static_cast<double>(after.rectangles - before.rectangles) / frames;
}

std::filesystem::path FreshDir() {
    auto dir = std::filesystem::temp_directory_path() / ("rf-bench-frame-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

enum class Part { Whole, Simulation, Drawing };

// Arguments: output width and height in pixels, and which part of the frame.
void BM_MainSceneFrame(benchmark::State& state) {
    rf::Log::SetSink([](rf::LogLevel, std::string_view) {});
    const auto dir = FreshDir();
    const auto part = static_cast<Part>(state.range(2));
    {
        Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), dir);
        // Through the loading screen and into a warm main scene.
        for (int i = 0; i < 240 && f.root.ActiveScene() != rf::Scenes::MainScene; ++i) {
            f.Frame();
        }
        if (f.root.ActiveScene() != rf::Scenes::MainScene) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        for (int i = 0; i < 120; ++i) {
            f.Frame();
        }
        const auto before = f.Drawn();
        for (auto _ : state) {
            if (part != Part::Drawing) f.Step();
            if (part != Part::Simulation) f.Draw();
        }
        CountDrawing(state, before, f.Drawn());
        state.counters["peak_MiB"] = PeakMemoryMiB();
    }
    std::filesystem::remove_all(dir);
}
// The reference width (1125 pixels, one per canvas unit) and the default
// window (450 x 975).
BENCHMARK(BM_MainSceneFrame)
    ->ArgNames({"w", "h", "part"})
    ->Args({1125, 2436, 0})
    ->Args({1125, 2436, 1})
    ->Args({1125, 2436, 2})
    ->Args({450, 975, 0})
    ->Unit(benchmark::kMillisecond);

// With cash to spare, the 30 lines bought one a frame, as a player's taps would.
void BuyAllLines(Fixture& f) {
    rf::GameSession& game = f.root.Simulation();
    game.State().playerMoney.SetValue(rf::LargeNumber(1.0, 40));
    for (int guard = 0; guard < 200 && game.Lines().GetCatwalks().size() < 30; ++guard) {
        for (const auto& line : game.Lines().GetGenerators()) {
            if (!line->IsOwned().Value()) {
                game.Shop().UnlockLine(*line);
                break;
            }
        }
        f.Frame();
    }
}

// The busy end of the game at the reference size: 30 lines bought and the
// yard full, 150 minions walking and working while the camera looks at it.
void BM_FullYardFrame(benchmark::State& state) {
    rf::Log::SetSink([](rf::LogLevel, std::string_view) {});
    const auto dir = FreshDir();
    {
        Fixture f(1125, 2436, dir);
        for (int i = 0; i < 240 && f.root.ActiveScene() != rf::Scenes::MainScene; ++i) f.Frame();
        if (f.root.ActiveScene() != rf::Scenes::MainScene) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        rf::GameSession& game = f.root.Simulation();
        BuyAllLines(f);
        rf::Node* crowd = f.root.Main()->GetScene().Find("World/RocketYard/Minions");
        auto* spawner = crowd != nullptr ? crowd->GetComponent<rf::MinionSpawner>() : nullptr;
        if (game.Lines().GetCatwalks().size() < 30 || spawner == nullptr) {
            state.SkipWithError("could not own 30 lines or find the yard");
            return;
        }
        const auto crowdSize = static_cast<int>(state.range(0));
        const auto fill = [&] {
            const auto out = static_cast<int>(spawner->ActiveCount()) + spawner->PendingSpawns();
            if (out < crowdSize) spawner->SpawnMinions(crowdSize - out);
        };
        fill();
        for (int i = 0; i < 120; ++i) f.Frame();
        const auto before = f.Drawn();
        for (auto _ : state) {
            fill();
            f.Frame();
        }
        CountDrawing(state, before, f.Drawn());
        state.counters["minions"] = static_cast<double>(spawner->ActiveCount());
        state.counters["lines"] = static_cast<double>(game.Lines().GetCatwalks().size());
        state.counters["camera_y"] = f.root.Main()->Camera().Position().y;
    }
    std::filesystem::remove_all(dir);
}
// Argument: the minions kept in the yard (none shows what the rest costs).
BENCHMARK(BM_FullYardFrame)->ArgName("minions")->Arg(150)->Arg(0)->Unit(benchmark::kMillisecond);

// The factories the browser benchmark (scripts/web-bench.mjs) loads too.
enum class Factory { NewGame, FullYard, AfterLaunch, UpgradePopup };

const char* FactoryName(Factory f) {
    switch (f) {
        case Factory::NewGame:
            return "new-game";
        case Factory::FullYard:
            return "full-yard";
        case Factory::AfterLaunch:
            return "after-launch";
        case Factory::UpgradePopup:
            return "upgrade-popup";
    }
    return "?";
}

// 30 lines bought, each with its manager, the lift's and the warehouse's
// managers hired; false when the game would not sell them.
bool BuyFullYard(Fixture& f) {
    rf::GameSession& game = f.root.Simulation();
    BuyAllLines(f);
    for (const auto& line : game.Lines().GetGenerators()) {
        if (line->IsOwned().Value() && !line->IsAutoMiner()) game.Shop().HireLineManager(*line);
    }
    game.Shop().HireLiftManager();
    game.Shop().HireWarehouseManager();
    for (int i = 0; i < 30; ++i) f.Frame();
    return game.Lines().GetCatwalks().size() >= 30;
}

rf::MinionSpawner* Crowd(Fixture& f) {
    rf::Node* crowd = f.root.Main() != nullptr ? f.root.Main()->GetScene().Find("World/RocketYard/Minions") : nullptr;
    return crowd != nullptr ? crowd->GetComponent<rf::MinionSpawner>() : nullptr;
}

bool WaitForMainScene(Fixture& f) {
    for (int i = 0; i < 600 && (f.root.ActiveScene() != rf::Scenes::MainScene || f.root.Main() == nullptr); ++i)
        f.Frame();
    return f.root.ActiveScene() == rf::Scenes::MainScene && f.root.Main() != nullptr;
}

// With RF_BENCH_EXPORT set, each prepared factory's data folder is saved
// there (one folder per factory) for the browser benchmark, dated
// `secondsAgo` before the real clock so that loading it credits that time.
void ExportFactory(Fixture& f, Factory factory, int64_t secondsAgo) {
    const char* to = std::getenv("RF_BENCH_EXPORT");
    if (to == nullptr || *to == '\0') return;
    rf::GameSession& game = f.root.Simulation();
    rf::FakeClock* clock = game.Clock();
    if (clock == nullptr) return;
    const int64_t gameNow = clock->UnixNow();
    clock->Set(static_cast<int64_t>(std::time(nullptr)) - secondsAgo);
    game.SaveAndWait();
    clock->Set(gameNow);
    const std::filesystem::path out = std::filesystem::path(to) / FactoryName(factory);
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(f.dir)) {
        const auto relative = std::filesystem::relative(entry.path(), f.dir);
        if (entry.is_directory()) {
            std::filesystem::create_directories(out / relative);
        } else if (entry.is_regular_file() && entry.path().extension() != ".lock") {
            std::filesystem::copy_file(entry.path(), out / relative);
        }
    }
}

// The processor time this thread has used, in milliseconds: on a busy
// machine a frame's wall time also counts the time other programs had the
// core, which this does not.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// With RF_BENCH_TRACE set, each measured frame's times go to
// <RF_BENCH_TRACE>/<factory>.csv (frame, wall ms, simulation and drawing
// processor ms), to find what the slowest frames have in common.
class FrameTrace {
public:
    explicit FrameTrace(const char* factory) {
        const char* to = std::getenv("RF_BENCH_TRACE");
        if (to == nullptr || *to == '\0') return;
        std::filesystem::create_directories(to);
        _out.open(std::filesystem::path(to) / (std::string(factory) + ".csv"));
        _out << "frame,wall_ms,step_cpu_ms,draw_cpu_ms\n";
    }
    void Add(int64_t frame, double wallMs, double stepMs, double drawMs) {
        if (_out.is_open()) _out << frame << ',' << wallMs << ',' << stepMs << ',' << drawMs << '\n';
    }

private:
    std::ofstream _out;
};

// Frames a factory is played for: two minutes of game time at 60 frames a
// second unless RF_BENCH_FRAMES says otherwise (a quick look).
int64_t MeasuredFrames() {
    const char* n = std::getenv("RF_BENCH_FRAMES");
    const long long asked = n != nullptr ? std::atoll(n) : 0;
    return asked > 0 ? asked : 120 * 60;
}

// One prepared factory at the reference size, played frame by frame for two
// minutes of game time (the 3-second save ticks included), each frame's work
// (simulation and drawing) timed alone: the distribution is what a player
// feels, the mean hides the worst frames.
void BM_FactoryFrames(benchmark::State& state) {
    rf::Log::SetSink([](rf::LogLevel, std::string_view) {});
    const auto factory = static_cast<Factory>(state.range(0));
    state.SetLabel(FactoryName(factory));
    const auto dir = FreshDir();
    {
        rf::GameRootOptions options = Fixture::RootOptions(dir);
        options.tutorialFinished = factory != Factory::NewGame;
        Fixture f(1125, 2436, dir, options);
        if (!WaitForMainScene(f)) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        rf::MinionSpawner* spawner = nullptr;
        if (factory != Factory::NewGame) {
            if (!BuyFullYard(f) || (spawner = Crowd(f)) == nullptr) {
                state.SkipWithError("could not own 30 lines or find the yard");
                return;
            }
        }
        const auto fill = [&] {
            if (spawner == nullptr) return;
            const auto out = static_cast<int>(spawner->ActiveCount()) + spawner->PendingSpawns();
            if (out < static_cast<int>(rf::MinionSpawner::kPoolSize))
                spawner->SpawnMinions(static_cast<int>(rf::MinionSpawner::kPoolSize) - out);
        };
        fill();
        for (int i = 0; i < 120; ++i) f.Frame();
        if (factory == Factory::AfterLaunch) {
            rf::GameSession& game = f.root.Simulation();
            game.State().buildRocketProgress.SetValue(rf::LargeNumber(1.0, 40));
            game.State().rocketStageCount = -1;
            for (int i = 0; i < 30; ++i) f.Frame();
            if (!f.root.Simulation().Launch()) {
                state.SkipWithError("the rocket did not launch");
                return;
            }
            // The reload goes through the loading scene.
            for (int i = 0; i < 60 && f.root.ActiveScene() == rf::Scenes::MainScene; ++i) f.Frame();
            if (!WaitForMainScene(f)) {
                state.SkipWithError("the rocket did not launch");
                return;
            }
            // The new run played up to a full yard again, so that the
            // return finds managers at work.
            if (!BuyFullYard(f) || (spawner = Crowd(f)) == nullptr) {
                state.SkipWithError("could not own 30 lines in the new run");
                return;
            }
            fill();
            for (int i = 0; i < 120; ++i) f.Frame();
            ExportFactory(f, factory, 2 * 3600);
            // Two hours away: the return's welcome back opens.
            f.root.Simulation().SpendTimeAway(2 * 3600);
            for (int i = 0; i < 240 && f.root.Navigation().Top() == nullptr; ++i) f.Frame();
            if (f.root.Navigation().Top() == nullptr) {
                state.SkipWithError("the welcome back did not open");
                return;
            }
        } else {
            ExportFactory(f, factory, 0);
        }
        if (factory == Factory::UpgradePopup) {
            f.root.Main()->Opener().ShowUpgradeModelPopup(*f.root.Simulation().Lines().GetGenerators().front());
            for (int i = 0; i < 60; ++i) f.Frame();
            if (f.root.Navigation().Top() == nullptr) {
                state.SkipWithError("the upgrade popup did not open");
                return;
            }
        }

        const int64_t frames = MeasuredFrames();
        std::vector<double> ms, cpu;
        ms.reserve(static_cast<std::size_t>(frames));
        cpu.reserve(static_cast<std::size_t>(frames));
        FrameTrace trace(FactoryName(factory));
        const auto before = f.Drawn();
        for (auto _ : state) {
            for (int64_t i = 0; i < frames; ++i) {
                fill();
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = ThreadCpuMs();
                f.Step();
                const double cpuStepped = ThreadCpuMs();
                f.Draw();
                const double cpuEnd = ThreadCpuMs();
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                cpu.push_back(cpuEnd - cpuStart);
                trace.Add(i, ms.back(), cpuStepped - cpuStart, cpuEnd - cpuStepped);
            }
        }
        CountDrawing(state, before, f.Drawn(), static_cast<double>(ms.size()));
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        const auto at = [](const std::vector<double>& v, double q) {
            return v.empty() ? 0.0
                             : v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
        };
        state.counters["frames"] = static_cast<double>(ms.size());
        state.counters["median_ms"] = at(ms, 0.5);
        state.counters["p95_ms"] = at(ms, 0.95);
        state.counters["p99_ms"] = at(ms, 0.99);
        state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
        state.counters["cpu_median_ms"] = at(cpu, 0.5);
        state.counters["cpu_p99_ms"] = at(cpu, 0.99);
        state.counters["cpu_max_ms"] = cpu.empty() ? 0.0 : cpu.back();
        state.counters["minions"] = spawner != nullptr ? static_cast<double>(spawner->ActiveCount()) : 0.0;
        state.counters["popup_open"] = f.root.Navigation().Top() != nullptr ? 1.0 : 0.0;
    }
    std::filesystem::remove_all(dir);
}
// Argument: the factory (new game, full yard, after a launch with the
// welcome back open, an upgrade popup over the full yard). One iteration:
// two minutes of frames.
BENCHMARK(BM_FactoryFrames)->ArgName("factory")->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
