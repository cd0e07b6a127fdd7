// One frame of the main scene headless at the reference size: the simulation
// step and the drawing into the offscreen image. Also reports the peak
// resident memory of the process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "composition/GameInput.h"
#include "composition/GameRoot.h"
#include "composition/MainScene.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "platform/HeadlessBackend.h"
#include "platform/SdlRenderer.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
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

    Fixture(int w, int h, const std::filesystem::path& d)
        : width(w), height(h), dir(d), backend(Options(w, h)), root(RootOptions(d), backend.Audio()) {}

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
                  const rf::SoftwareRasterizer::Counters& after) {
    const double frames = std::max<double>(1.0, static_cast<double>(state.iterations()));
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

}  // namespace

BENCHMARK_MAIN();
