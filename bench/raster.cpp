// The software rasteriser alone: one recorded frame of the main scene (its
// triangles and clips, no text) replayed into a plain pixel buffer, against
// the same frame through SDL's own triangle filler. Counters tell what the
// frame is made of.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "composition/GameInput.h"
#include "composition/GameRoot.h"
#include "engine/Log.h"
#include "engine/render/SoftwareRasterizer.h"
#include "platform/HeadlessBackend.h"
#include "platform/SdlRenderer.h"

namespace {

// Keeps a frame's drawing calls to play them again.
class RecordingRenderer final : public rf::IRenderer {
public:
    // One drawing call. Triangles are kept as offsets and counts into the shared vectors, not as
    // pointers, because those vectors move their storage as they grow. Only the fields that belong
    // to the kind are filled; the rest keep empty values.
    struct Call {
        enum class Kind { Clear, Triangles, Clip } kind;
        std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        rf::Color color;
        rf::RectI clip;
    };

    // The renderer is held by reference and must outlive any use of the size and text queries
    // below.
    explicit RecordingRenderer(rf::IRenderer& measure) : _measure(measure) {}

    // Size and text measurements come from the real renderer, so the scene lays itself out as it
    // would when drawn there.
    int OutputWidth() const override { return _measure.OutputWidth(); }
    int OutputHeight() const override { return _measure.OutputHeight(); }
    void Clear(rf::Color color) override { calls.push_back({Call::Kind::Clear, 0, 0, 0, 0, color, {}}); }
    void DrawTriangles(std::span<const rf::Vertex> v, std::span<const int> i) override {
        // The offsets must be taken before the vectors grow: with 100 vertices stored, a batch of
        // 4 is recorded as first 100, count 4. The data is copied because a span doesn't own what
        // it points to.
        calls.push_back({Call::Kind::Triangles, vertices.size(), v.size(), indices.size(), i.size(), {}, {}});
        vertices.insert(vertices.end(), v.begin(), v.end());
        // Stored unchanged, so the indices still count from the start of their own batch. Playback
        // therefore passes that batch's slice of vertices, not the whole vector.
        indices.insert(indices.end(), i.begin(), i.end());
    }
    // Text is only counted, so both replays leave it out and compare triangle filling alone.
    void DrawText(std::string_view, rf::Vec2, float, rf::Color, rf::TextAlign) override { ++texts; }
    rf::Vec2 MeasureText(std::string_view utf8, float pixelSize) override {
        return _measure.MeasureText(utf8, pixelSize);
    }
    void SetClip(rf::RectI rect) override { calls.push_back({Call::Kind::Clip, 0, 0, 0, 0, {}, rect}); }

    // Repeats the calls in their recorded order, which matters because a clip applies to the
    // triangles after it. A new kind of call needs a case here and in the overload below.
    void PlayInto(rf::IRenderer& r) const {
        for (const Call& c : calls) {
            switch (c.kind) {
                case Call::Kind::Clear:
                    r.Clear(c.color);
                    break;
                case Call::Kind::Clip:
                    r.SetClip(c.clip);
                    break;
                case Call::Kind::Triangles:
                    r.DrawTriangles(std::span(vertices).subspan(c.firstVertex, c.vertexCount),
                                    std::span(indices).subspan(c.firstIndex, c.indexCount));
                    break;
            }
        }
    }
    // The same walk straight into a rasteriser, with no renderer or presenting in between.
    void PlayInto(rf::SoftwareRasterizer& r) const {
        for (const Call& c : calls) {
            switch (c.kind) {
                case Call::Kind::Clear:
                    r.Clear(c.color);
                    break;
                case Call::Kind::Clip:
                    r.SetClip(c.clip);
                    break;
                case Call::Kind::Triangles:
                    r.DrawTriangles(std::span(vertices).subspan(c.firstVertex, c.vertexCount),
                                    std::span(indices).subspan(c.firstIndex, c.indexCount));
                    break;
            }
        }
    }

    std::vector<Call> calls;
    std::vector<rf::Vertex> vertices;
    std::vector<int> indices;
    int texts = 0;

private:
    rf::IRenderer& _measure;
};

rf::HeadlessBackendOptions Size(int w, int h) {
    rf::HeadlessBackendOptions o;
    o.width = w;
    o.height = h;
    return o;
}

// A warm main scene's frame at this size (no calls when it did not load).
std::unique_ptr<RecordingRenderer> Record(int w, int h, rf::HeadlessBackend& backend) {
    rf::Log::SetSink([](rf::LogLevel, std::string_view) {});
    const auto dir = std::filesystem::temp_directory_path() / ("rf-bench-raster-" + std::to_string(::getpid()));
    // Cleared first, so a save left behind by an earlier process with the same id can't change the
    // recorded scene.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    rf::GameRootOptions options;
    options.dataDir = dir;
    options.gameTimeClock = true;
    auto recording = std::make_unique<RecordingRenderer>(backend.Renderer());
    {
        // Scoped so that the game is gone before its data folder is removed.
        rf::GameRoot root(options, backend.Audio());
        rf::GameInput input;
        // 360 frames of 1/60 s are six seconds of game time, for the loading screen and for the
        // main scene to settle.
        for (int i = 0; i < 360; ++i) {
            root.Frame(1.0f / 60.0f, input, w, h);
            root.Draw(backend.Renderer());
            backend.Present();
        }
        // Draws once more without another simulation step, so the recording shows the state after
        // the last frame. If the main scene isn't active the recording stays empty, which both
        // benchmarks check before timing.
        if (root.ActiveScene() == rf::Scenes::MainScene) root.Draw(*recording);
    }
    std::filesystem::remove_all(dir);
    return recording;
}

void Describe(benchmark::State& state, const RecordingRenderer& frame, const rf::SoftwareRasterizer::Counters& c) {
    state.counters["calls"] = static_cast<double>(frame.calls.size());
    state.counters["triangles"] = static_cast<double>(c.triangles);
    state.counters["rects"] = static_cast<double>(c.rectangles);
    state.counters["Mpixels"] = static_cast<double>(c.pixels) / 1e6;
}

// Arguments: output width and height.
void BM_RasterizerFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    rf::HeadlessBackend backend(Size(w, h));
    const std::unique_ptr<RecordingRenderer> frame = Record(w, h, backend);
    if (frame->calls.empty()) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    rf::SoftwareRasterizer raster;
    // The row length is in bytes: 1125 pixels of 4 bytes make 4500. The rasteriser draws into
    // memory owned by the vector, which must neither be resized nor go away while it is in use.
    raster.SetTarget({pixels.data(), w, h, w * 4, {}});
    for (auto _ : state) {
        frame->PlayInto(raster);
        benchmark::DoNotOptimize(pixels.data());
    }
    // The counters add up over every replay, so a fresh rasteriser plays the frame once, after the
    // timing, to give figures for a single frame.
    rf::SoftwareRasterizer once;
    once.SetTarget({pixels.data(), w, h, w * 4, {}});
    frame->PlayInto(once);
    Describe(state, *frame, once.Count());
}

// The same frame through SDL_RenderGeometry on SDL's software renderer.
void BM_SdlGeometryFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    rf::HeadlessBackend backend(Size(w, h));
    const std::unique_ptr<RecordingRenderer> frame = Record(w, h, backend);
    if (frame->calls.empty()) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    // An unchecked cast: it relies on the headless backend's renderer being an SdlRenderer.
    auto& sdl = static_cast<rf::SdlRenderer&>(backend.Renderer());
    // Switched on only after Record, so the warm-up frames are drawn the renderer's usual way.
    sdl.ForceSdlGeometry(true);
    for (auto _ : state) {
        frame->PlayInto(sdl);
        // SDL may queue drawing commands until they are flushed. Presenting within the iteration
        // makes their cost part of the measured time.
        backend.Present();
    }
}

BENCHMARK(BM_RasterizerFrame)
    ->ArgNames({"w", "h"})
    ->Args({1125, 2436})
    ->Args({450, 975})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlGeometryFrame)
    ->ArgNames({"w", "h"})
    ->Args({1125, 2436})
    ->Args({450, 975})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
