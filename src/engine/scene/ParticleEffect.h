#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"

namespace rf {

struct ParticleSettings {
    int maxParticles = 64;
    // Particles thrown out at once by Play.
    int burst = 12;
    // Particles per second while emitting, for `duration` seconds after Play.
    float rate = 0;
    float duration = 0;
    bool loop = false;  // keep emitting until Stop
    float lifetime = 0.8f;
    float speedMin = 1, speedMax = 3;  // node units per second
    float directionDegrees = 90;       // 0 is +x, 90 is up
    float spreadDegrees = 360;         // full cone width
    Vec2 gravity{0, -9.8f};
    float sizeStart = 0.2f, sizeEnd = 0.0f;  // radius in node units
    Color colorStart{255, 255, 255, 255};
    Color colorEnd{255, 255, 255, 0};
};

// A small deterministic particle system: particles live in the node's own
// units and are drawn as discs. The random source is seeded, so the same
// seed and frames give the same particles. Its storage is fixed at
// construction, so playing allocates nothing.
class ParticleEffect : public Component {
public:
    explicit ParticleEffect(ParticleSettings settings = {}, uint32_t seed = 1);

    ParticleSettings& Settings() { return _settings; }
    void Play();
    // Stops emitting; live particles fade out on their own.
    void Stop() { _emitting = false; }
    void Clear();
    // Emitting or with particles alive.
    bool IsPlaying() const { return _emitting || _alive > 0; }
    int AliveCount() const { return _alive; }
    void Emit(int count);

    void Update(float dt) override;
    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };
    const Particle& ParticleAt(int index) const { return _particles[static_cast<std::size_t>(index)]; }

private:
    float Random01();

    ParticleSettings _settings;
    std::mt19937 _random;
    std::vector<Particle> _particles;  // the first _alive are live
    int _alive = 0;
    bool _emitting = false;
    float _emitTime = 0;
    float _emitDebt = 0;
};

}  // namespace rf
