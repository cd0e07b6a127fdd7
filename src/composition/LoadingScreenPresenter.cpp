#include "composition/LoadingScreenPresenter.h"

#include <algorithm>
#include <cstdio>

#include "composition/ArtPainter.h"
#include "composition/ISocialNetwork.h"
#include "composition/MySceneManager.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/Stage.h"

namespace rf {

LoadingScreenPresenter::LoadingScreenPresenter(MySceneManager& sceneManager, const ReactiveProperty<bool>& isDataReady,
                                               ISocialNetwork& socialNetwork)
    : _sceneManager(sceneManager) {
    socialNetwork.Init();
    // The flag delivers its value now; the frames start with the first
    // Update, and from then on every change of the flag counts too.
    _readySubscription = isDataReady.Subscribe([this](const bool& ready) {
        _dataReady = ready;
        if (_framesStarted) Step();
    });
}

float LoadingScreenPresenter::OrthographicSize(int screenWidth, int screenHeight) {
    // A zero or negative width gives 0 instead of a division by zero. The division is between
    // integers, so its fraction is lost: 1080 × 1920 gives 2000 and then 1000, while 1000 × 1999
    // gives 2248 rather than 2248.875, and then 1124.
    if (screenWidth <= 0) return 0.0f;
    return static_cast<float>((screenHeight * kReferenceWidth) / screenWidth) * 0.5f;
}

void LoadingScreenPresenter::Update(float deltaTime) {
    _framesStarted = true;
    _lastDelta = deltaTime;
    Step();
}

void LoadingScreenPresenter::Step() {
    // A step caused by the flag adds the last frame's delta again. With one frame of 0.5 s behind
    // it, a flag turning true brings the time to 1.0 and requests the scene at once.
    _time += _lastDelta;
    _progress = std::clamp(_time, 0.0f, 1.0f);
    // Repeats while the load runs are dropped by the scene manager.
    if (_progress >= 1.0f && _dataReady) _sceneManager.RequestLoad(Scenes::MainScene);
}

void LoadingScreenPresenter::Draw(IRenderer& renderer) const {
    if (!_paint) _paint = std::make_unique<ArtPainter>(renderer);
    _paint->Bind(renderer);
    ArtPainter& paint = *_paint;
    // The glow fills the window; the picture stands in the game's column.
    const RectI stage = Stage::In(renderer.OutputWidth(), renderer.OutputHeight());
    const auto h = static_cast<float>(renderer.OutputHeight());
    // Reference units to pixels: 1125 units fill the column's width.
    const float u = static_cast<float>(stage.w) / static_cast<float>(kReferenceWidth);

    renderer.Clear({255, 183, 77, 255});
    paint.Rect(0, 0, static_cast<float>(renderer.OutputWidth()), h, {255, 204, 128, 255}, {239, 108, 0, 255});

    // A rocket standing in the middle.
    const float cx = static_cast<float>(stage.x) + static_cast<float>(stage.w) * 0.5f, cy = h * 0.42f;
    paint.Ellipse(cx, cy + 330 * u, 260 * u, 40 * u, {191, 54, 12, 120}, {191, 54, 12, 0});
    paint.Polygon({{cx - 120 * u, cy + 140 * u}, {cx - 230 * u, cy + 320 * u}, {cx - 90 * u, cy + 260 * u}},
                  {229, 57, 53, 255});
    paint.Polygon({{cx + 120 * u, cy + 140 * u}, {cx + 230 * u, cy + 320 * u}, {cx + 90 * u, cy + 260 * u}},
                  {229, 57, 53, 255});
    paint.RoundRect(cx - 120 * u, cy - 160 * u, 240 * u, 440 * u, 110 * u, {250, 250, 250, 255});
    paint.Polygon({{cx - 112 * u, cy - 90 * u}, {cx, cy - 330 * u}, {cx + 112 * u, cy - 90 * u}}, {229, 57, 53, 255});
    paint.Circle(cx, cy + 10 * u, 62 * u, {69, 90, 100, 255});
    paint.Circle(cx, cy + 10 * u, 46 * u, {129, 212, 250, 255});
    paint.Polygon({{cx - 70 * u, cy + 280 * u}, {cx + 70 * u, cy + 280 * u}, {cx, cy + 420 * u}}, {255, 235, 59, 255});

    renderer.DrawText("Rocket Factory", {cx, h * 0.12f}, 120 * u, {255, 255, 255, 255}, TextAlign::Center);

    // The progress bar.
    const float barW = 800 * u, barH = 70 * u;
    const float barX = cx - barW * 0.5f, barY = h * 0.78f;
    paint.RoundRect(barX - 8 * u, barY - 8 * u, barW + 16 * u, barH + 16 * u, (barH + 16 * u) * 0.5f,
                    {121, 46, 0, 255});
    paint.RoundRect(barX, barY, barW, barH, barH * 0.5f, {255, 224, 178, 255});
    if (_progress > 0.0f)
        paint.RoundRect(barX, barY, std::max(barH, barW * _progress), barH, barH * 0.5f, {102, 187, 106, 255});
    // TRANSLATORS: the loading screen's progress in percent ("Loading 40%").
    _label.clear();
    AppendFormat(_label, Tr("Loading %d%%"), {static_cast<int>(_progress * 100.0f)});
    renderer.DrawText(_label, {cx, barY + barH + 30 * u}, 60 * u, {255, 255, 255, 255}, TextAlign::Center);
}

}  // namespace rf
