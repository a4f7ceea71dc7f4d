/*
 * Emits, moves and draws particles held in one unordered vector. Play starts the clock and
 * reserves storage, Simulate advances the living particles, emits new ones and refreshes the
 * bounds, and Draw turns each particle into a textured quad. Two flags steer this: _emitting means
 * timed emission runs, while _playing also stays set until the last particle has died. Storage
 * comes from ParticleBuffers and goes back there on destruction.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleBuffers.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

ParticleSystem::~ParticleSystem() {
    // Without storage there is nothing to give back, and without an engine there is nobody to take
    // it; the vector then frees itself.
    if (_particles.capacity() == 0 || !Engine::HasCurrent()) return;
    if (ParticleBuffers* buffers = Engine::Current().FindModule<ParticleBuffers>())
        buffers->Give(std::move(_particles));
}

// The range matches the states a minstd_rand can have. After this one draw from the shared Random,
// the system uses its own generator.
void ParticleSystem::Awake() { _rng.seed(static_cast<uint32_t>(Random::Range(1, 2147483646))); }

// At Start rather than Awake, so that code that adds the component can still configure it.
void ParticleSystem::Start() {
    if (playOnAwake) Play(false);
}

// Gives a value between min and max: for 2 to 4, a u of 0.25 gives 2.5. An empty or reversed range
// returns min and leaves the generator where it was.
float ParticleSystem::Draw(const ParticleRange& r) {
    if (r.max <= r.min) return r.min;
    const float u = static_cast<float>(_rng() - std::minstd_rand::min()) /
                    static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    return r.min + (r.max - r.min) * u;
}

void ParticleSystem::Play(bool withChildren) {
    // A system that stopped emitting but still has particles resumes with its clock and burst
    // counts; only one that is not playing starts from zero.
    if (!_playing || !_emitting) {
        if (!_playing) {
            _time = 0;
            _emitCarry = 0;
            SizeBurstsFired(bursts.size(), true);
        }
        _playing = true;
        _emitting = true;
        ReserveParticles(static_cast<size_t>(std::max(0, maxParticles)));
    }
    if (withChildren)
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Play(false);
}

void ParticleSystem::ReserveParticles(size_t count) {
    if (_particles.capacity() >= count) return;
    if (!_particles.empty()) {
        // Living particles must be kept, so the vector grows itself instead of being exchanged for
        // a kept buffer.
        _particles.reserve(count);
        return;
    }
    ParticleBuffers& buffers = Engine::Current().Module<ParticleBuffers>();
    ParticleBuffers::Buffer taken = buffers.Take(count);
    std::swap(_particles, taken);
    // After the swap this is the old, smaller storage; Give drops it if it has no capacity.
    buffers.Give(std::move(taken));
}

// Makes room for n burst counters, of which those past BURSTS_IN_PLACE live in _burstFiredMore.
// Without reset, old counts survive: going from 2 bursts to 3 zeroes only the third.
void ParticleSystem::SizeBurstsFired(size_t n, bool reset) {
    const size_t kept = reset ? 0 : std::min(n, _burstsFired);
    _burstFiredMore.resize(n > BURSTS_IN_PLACE ? n - BURSTS_IN_PLACE : 0, 0);
    _burstsFired = n;
    for (size_t b = kept; b < n; ++b) BurstFired(b) = 0;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    _emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
    // Particles left alive keep the system playing so that they can age out; Simulate clears the
    // flag after the last one.
    _playing = !_particles.empty();
    if (withChildren)
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Stop(false, behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    if (!_emitting) _playing = false;
    if (withChildren)
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Clear(false);
}

// Works without Play. It leaves _emitting alone, so emitting by hand does not start timed
// emission.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    if (!_particles.empty()) _playing = true;
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    const float twoPi = 6.28318530718f;
    Vector2 offset(0), dir(0, 1);
    if (shape == ParticleShape::Circle) {
        const float a = Draw({0.0f, twoPi});
        // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
        // radius, and the inner half-radius disc has a quarter of the area.
        const float r = radius * std::sqrt(Draw({0.0f, 1.0f}));
        dir = Vector2(std::cos(a), std::sin(a));
        offset = dir * r;
    } else {
        offset = Vector2(Draw({-radius, radius}), 0.0f);
        const float a = Draw({-angle, angle}) * DEG2RAD;
        dir = Vector2(-std::sin(a), std::cos(a));
    }
    Particle p;
    p.position = Vector3(offset, 0);
    p.velocity = Vector3(dir, 0) * Draw(startSpeed);
    // World particles are placed once, at birth, so moving the system later does not drag them
    // along. Velocity is only rotated, so scale does not change the speed.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(p.position);
        p.velocity = t.rotation() * p.velocity;
    }
    p.age = 0;
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(Draw(startLifetime), 1e-4f);
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.color = startColor;
    _particles.push_back(p);
}

// Existing particles move before new ones are emitted, so a new particle is first drawn at age 0
// where it was born. With dt at 0, only the playing flag and the bounds are refreshed.
void ParticleSystem::Simulate(float dt) {
    if (dt > 0) {
        // Age and move; the dead are swapped out.
        Vector3 gravity(0, GRAVITY * gravityModifier, 0);
        if (simulationSpace == ParticleSimulationSpace::Local)
            gravity = glm::inverse(transform().rotation()) * gravity;
        for (size_t i = 0; i < _particles.size();) {
            Particle& p = _particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The last particle takes the dead one's place and i stays put, so that the moved
                // one is aged in this step too.
                p = _particles.back();
                _particles.pop_back();
                continue;
            }
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
            ++i;
        }
    }
    if (_emitting && dt > 0) {
        const float end = _time + dt;
        // Continuous emission over [time, end).
        _emitCarry += rateOverTime * dt;
        // The fraction carries over between steps. At rate 10 and dt 0.016 each step adds 0.16;
        // the seventh reaches 1.12, emits one particle and keeps 0.12.
        const int n = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) EmitOne();
        // The burst list is public and may have changed since the last step.
        if (_burstsFired != bursts.size()) SizeBurstsFired(bursts.size(), false);
        for (size_t b = 0; b < bursts.size(); ++b) {
            const ParticleBurst& burst = bursts[b];
            int& fired = BurstFired(b);
            // Fires each cycle that has come due, several in one step if needed: with time 0,
            // interval 0.1 and 3 cycles, a first step of 0.25 fires those at 0, 0.1 and 0.2.
            // Bursts due after duration do not fire.
            while (fired < burst.cycles && burst.time + static_cast<float>(fired) * burst.interval <
                                               std::min(end, duration) + 1e-6f) {
                for (int i = 0; i < burst.count; ++i) EmitOne();
                ++fired;
            }
        }
        _time = end;
        if (_time >= duration) {
            if (looping && duration > 0) {
                // Keeps the overshoot: with duration 5, a time of 5.1 becomes 0.1. A burst at 0.05
                // is not lost, because the test above has no lower bound and fires it next step.
                _time = std::fmod(_time, duration);
                SizeBurstsFired(_burstsFired, true);
            } else {
                _time = duration;
                _emitting = false;
            }
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
    UpdateBounds();
}

// Size factor at a life from 0 to 1, held flat outside the keys. Keys must be in ascending time
// order: with 1 at time 0 and 0 at time 1, life 0.25 gives 0.75.
float ParticleSystem::SizeAt(float life) const {
    if (sizeOverLifetime.empty()) return 1.0f;
    if (life <= sizeOverLifetime.front().time) return sizeOverLifetime.front().value;
    for (size_t i = 1; i < sizeOverLifetime.size(); ++i) {
        const auto& a = sizeOverLifetime[i - 1];
        const auto& b = sizeOverLifetime[i];
        if (life <= b.time) return a.value + (b.value - a.value) * InverseLerp(a.time, b.time, life);
    }
    return sizeOverLifetime.back().value;
}

// Works like SizeAt; white, for no keys, leaves the colour unchanged when multiplied.
Color ParticleSystem::ColorAt(float life) const {
    if (colorOverLifetime.empty()) return Color::white();
    if (life <= colorOverLifetime.front().time) return colorOverLifetime.front().color;
    for (size_t i = 1; i < colorOverLifetime.size(); ++i) {
        const auto& a = colorOverLifetime[i - 1];
        const auto& b = colorOverLifetime[i];
        if (life <= b.time) return Color::Lerp(a.color, b.color, InverseLerp(a.time, b.time, life));
    }
    return colorOverLifetime.back().color;
}

void ParticleSystem::UpdateBounds() {
    const Transform& t = transform();
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    _bounds = Bounds(t.position(), Vector3(0));
    for (const Particle& p : _particles) {
        const Vector3 w = local ? t.TransformPoint(p.position) : p.position;
        // Half a square's diagonal is about 0.707 of its side, so 0.75 leaves a little to spare.
        const float h = p.size * SizeAt(p.age / p.lifetime) * 0.75f;  // covers any rotation
        _bounds.Encapsulate(w - Vector3(h, h, 0));
        _bounds.Encapsulate(w + Vector3(h, h, 0));
    }
}

void ParticleSystem::Draw(RenderList& list, const RenderKey& key) const {
    if (_particles.empty()) return;
    const Texture* texture = sprite && sprite->texture() ? sprite->texture().get()
                                                         : RenderAssets::Current().ParticleTexture().get();
    Vector2 uvMin(0), uvMax(1);
    // A sprite may be part of a larger texture; the fallback texture is used whole.
    if (sprite && sprite->texture()) {
        uvMin = sprite->uvMin();
        uvMax = sprite->uvMax();
    }
    const Vector2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    const Color tint = materialColor();
    const Transform& t = transform();
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    for (const Particle& p : _particles) {
        const float life = p.age / p.lifetime;
        const float half = p.size * SizeAt(life) * 0.5f;
        const Vector3 c = local ? t.TransformPoint(p.position) : p.position;
        const float r = p.rotation * DEG2RAD;
        // ay is ax turned a quarter turn. Both are built in world axes, so the transform of a
        // local system moves the centres but does not turn or scale the quads.
        const Vector3 ax(std::cos(r) * half, std::sin(r) * half, 0), ay(-ax.y, ax.x, 0);
        // Same order as uvs, counter-clockwise from the bottom left before rotation.
        const Vector3 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
        list.AddWorldQuad(key, texture, corners, uvs, p.color * ColorAt(life) * tint);
    }
}

DF_REFLECT(ParticleBurst, "ParticleBurst") {
    type.Field("time", &ParticleBurst::time);
    type.Field("count", &ParticleBurst::count);
    type.Field("cycles", &ParticleBurst::cycles);
    type.Field("interval", &ParticleBurst::interval);
}

DF_REFLECT(ParticleCurveKey, "ParticleCurveKey") {
    type.Field("time", &ParticleCurveKey::time);
    type.Field("value", &ParticleCurveKey::value);
}

DF_REFLECT(ParticleColorKey, "ParticleColorKey") {
    type.Field("time", &ParticleColorKey::time);
    type.Field("color", &ParticleColorKey::color);
}

// Registers the settings only; the living particles, clock and burst counts are left out.
DF_REFLECT(ParticleSystem, "ParticleSystem") {
    type.Base<Renderer>();
    type.Field("duration", &ParticleSystem::duration);
    type.Field("looping", &ParticleSystem::looping);
    type.Field("playOnAwake", &ParticleSystem::playOnAwake);
    type.Field("startLifetime", &ParticleSystem::startLifetime);
    type.Field("startSpeed", &ParticleSystem::startSpeed);
    type.Field("startSize", &ParticleSystem::startSize);
    type.Field("startRotation", &ParticleSystem::startRotation);
    type.Field("startColor", &ParticleSystem::startColor);
    type.Field("gravityModifier", &ParticleSystem::gravityModifier);
    type.Field("maxParticles", &ParticleSystem::maxParticles);
    type.Field("simulationSpace", &ParticleSystem::simulationSpace);
    type.Field("rateOverTime", &ParticleSystem::rateOverTime);
    type.Field("bursts", &ParticleSystem::bursts);
    type.Field("shape", &ParticleSystem::shape);
    type.Field("radius", &ParticleSystem::radius);
    type.Field("angle", &ParticleSystem::angle);
    type.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    type.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    type.Field("sprite", &ParticleSystem::sprite);
}

}  // namespace engine
