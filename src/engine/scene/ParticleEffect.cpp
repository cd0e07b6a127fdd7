/*
 * Simulates and draws particles in a fixed array whose first _alive slots are live. Play resets
 * the emission state and throws the burst; each Update then turns elapsed time into whole new
 * particles, retires old ones and moves the rest. Draw derives size and colour from age alone, so
 * nothing visual is stored per particle.
 */
#include "engine/scene/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Shapes.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Motion.h"

namespace rf {

ParticleEffect::ParticleEffect(ParticleSettings settings, uint32_t seed)
    : _settings(settings), _random(seed), _particles(static_cast<std::size_t>(std::max(0, settings.maxParticles))) {}

float ParticleEffect::Random01() {
    // 24 bits of the generator's output: the same numbers on every platform,
    // which a standard distribution does not promise.
    return static_cast<float>(_random() >> 8) * (1.0f / 16777216.0f);
}

void ParticleEffect::Play() {
    _emitting = _settings.rate > 0 && (_settings.duration > 0 || _settings.loop);
    _emitTime = 0;
    _emitDebt = 0;
    // Under reduced motion half the burst, but a burst still shows.
    Emit(static_cast<int>(std::ceil(static_cast<float>(_settings.burst) * Motion::ParticleShare())));
}

void ParticleEffect::Clear() {
    _alive = 0;
    _emitting = false;
}

void ParticleEffect::Emit(int count) {
    const float pi = std::numbers::pi_v<float>;
    // When the array is full the rest of the count is dropped; live particles are not replaced.
    for (int i = 0; i < count && _alive < static_cast<int>(_particles.size()); ++i) {
        Particle& p = _particles[static_cast<std::size_t>(_alive++)];
        const float angle = (_settings.directionDegrees + (Random01() - 0.5f) * _settings.spreadDegrees) * pi / 180.0f;
        const float speed = _settings.speedMin + (_settings.speedMax - _settings.speedMin) * Random01();
        p.position = {};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0;
        // The floor keeps the division by lifetime in Draw away from zero.
        p.lifetime = std::max(0.01f, _settings.lifetime);
    }
}

void ParticleEffect::Update(float dt) {
    // Written as a negation so that a NaN step is rejected too.
    if (!(dt > 0)) {
        return;
    }
    if (_emitting) {
        _emitTime += dt;
        float span = dt;
        if (!_settings.loop && _emitTime >= _settings.duration) {
            // Only the part of the step before the end emits: with duration 1 and a 0.3 step
            // ending at 1.1, span becomes 0.2.
            span -= _emitTime - _settings.duration;
            _emitting = false;
        }
        // Fractions carry over between frames: a rate of 30 at 60 frames per second adds 0.5 a
        // frame at full share, so one particle appears every second frame.
        _emitDebt += std::max(0.0f, span) * _settings.rate * Motion::ParticleShare();
        const int whole = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(whole);
        Emit(whole);
    }
    for (int i = 0; i < _alive;) {
        Particle& p = _particles[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and i stays put, so the moved one is still aged
            // and moved in this pass.
            p = _particles[static_cast<std::size_t>(--_alive)];
            continue;
        }
        p.velocity.x += _settings.gravity.x * dt;
        p.velocity.y += _settings.gravity.y * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        ++i;
    }
}

void ParticleEffect::Draw(DrawContext& context) {
    context.shapes.SetTransform(context.toPixels);
    context.shapes.SetAlpha(context.alpha);
    auto mix = [](uint8_t a, uint8_t b, float f) {
        // Update removes particles once age reaches lifetime, so f stays below 1 and the blend
        // stays between the two byte values.
        return static_cast<uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * f));
    };
    for (int i = 0; i < _alive; ++i) {
        const Particle& p = _particles[static_cast<std::size_t>(i)];
        const float f = p.age / p.lifetime;
        const float radius = _settings.sizeStart + (_settings.sizeEnd - _settings.sizeStart) * f;
        const Color c{
            mix(_settings.colorStart.r, _settings.colorEnd.r, f), mix(_settings.colorStart.g, _settings.colorEnd.g, f),
            mix(_settings.colorStart.b, _settings.colorEnd.b, f), mix(_settings.colorStart.a, _settings.colorEnd.a, f)};
        context.shapes.Circle(p.position, radius, c);
    }
}

}  // namespace rf
