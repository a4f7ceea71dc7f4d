#pragma once
// Particles simulated on game time and drawn as camera-facing quads (the sprite's texture, or a
// soft disc without one). Emission: `rateOverTime` particles per second plus `bursts` at given
// times of each cycle of `duration` seconds. Each particle starts with a lifetime, speed, size
// and rotation drawn from its ranges, moves in the direction given by the shape, falls with
// `gravityModifier` × (0, -9.81), and is scaled and tinted over its life.
//
// Particles live in world space (they stay where they were emitted when the object moves) unless
// `simulationSpace` is Local. Random values come from the system's own generator, seeded from
// the shared one when it is created, so runs with a seed repeat.
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldCodecs.h"
#include "engine/core/InlineList.h"
#include "engine/render/SimulatedRenderer.h"

namespace engine {

class Sprite;

// A value drawn uniformly between min and max (both ends included).
struct ParticleRange {
    float min = 0, max = 0;
    ParticleRange() = default;
    ParticleRange(float v) : min(v), max(v) {}
    ParticleRange(float a, float b) : min(a), max(b) {}
};

struct ParticleBurst {
    DF_REFLECTED(ParticleBurst);
    float time = 0;          // seconds into the cycle
    int count = 10;          // particles per firing
    int cycles = 1;          // firings
    float interval = 0.01f;  // seconds between firings
};

// A multiplier over normalised life, linear between keys (constant before the first and after
// the last; 1 with no keys).
struct ParticleCurveKey {
    DF_REFLECTED(ParticleCurveKey);
    float time = 0;
    float value = 1;
};

struct ParticleColorKey {
    DF_REFLECTED(ParticleColorKey);
    float time = 0;
    Color color = Color::white();
};

enum class ParticleShape { Circle, Cone };
enum class ParticleSimulationSpace { World, Local };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public SimulatedRenderer {
public:
    DF_REFLECTED(ParticleSystem);
    static constexpr float GRAVITY = -9.81f;
    ParticleSystem() = default;
    // Gives the particle storage back to the engine's kept buffers.
    ~ParticleSystem() override;

    // Main.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    ParticleRange startLifetime{5.0f};
    ParticleRange startSpeed{5.0f};
    ParticleRange startSize{1.0f};
    ParticleRange startRotation{0.0f};  // degrees
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;

    // Emission.
    float rateOverTime = 10.0f;
    // In place for the few a system usually has: hit effects are made many times a second.
    InlineList<ParticleBurst, 2> bursts;

    // Shape. Circle: from a random point within `radius`, outwards from the centre (a random
    // direction at the centre). Cone: from a random point across `radius` on the base, in a
    // direction within `angle` degrees either side of the object's up (y) axis.
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;

    // Over lifetime.
    InlineList<ParticleCurveKey, 4> sizeOverLifetime;
    InlineList<ParticleColorKey, 4> colorOverLifetime;

    std::shared_ptr<Sprite> sprite;

    // Starts (or resumes emitting); `withChildren` also plays the particle systems below.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // Playing: emitting, or stopped by its end with particles still alive.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool isStopped() const { return !_playing && _particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float playbackTime() const { return _time; }

    Bounds bounds() const override { return _bounds; }

    void Awake() override;
    // Plays when `playOnAwake`, at the object's first start phase.
    void Start() override;

    // A particle as simulated (position in the simulation space).
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age, lifetime, size, rotation;
        Color color;
    };
    const std::vector<Particle>& particles() const { return _particles; }

protected:
    void Simulate(float dt) override;
    void Draw(RenderList& list, const RenderKey& key) const override;

private:
    void EmitOne();
    // Room for `count` particles, from the engine's kept buffers while there are none.
    void ReserveParticles(size_t count);
    float Draw(const ParticleRange& r);
    float SizeAt(float life) const;
    Color ColorAt(float life) const;
    void UpdateBounds();

    std::vector<Particle> _particles;
    // Firings done this cycle, per burst: the first few in place, as a system made often has
    // one or two bursts.
    static constexpr size_t BURSTS_IN_PLACE = 4;
    int& BurstFired(size_t b) {
        return b < BURSTS_IN_PLACE ? _burstFiredFirst[b] : _burstFiredMore[b - BURSTS_IN_PLACE];
    }
    // To `n` bursts, the ones kept keeping their firings; `reset` sets every one to none.
    void SizeBurstsFired(size_t n, bool reset);
    std::array<int, BURSTS_IN_PLACE> _burstFiredFirst{};
    std::vector<int> _burstFiredMore;
    size_t _burstsFired = 0;  // bursts counted
    std::minstd_rand _rng;
    float _time = 0;
    float _emitCarry = 0;
    bool _playing = false, _emitting = false;
    Bounds _bounds;
};

}  // namespace engine

// Written as a number (a constant), [min, max] or {"min": a, "max": b}.
template <>
struct engine::FieldCodec<engine::ParticleRange> {
    static constexpr bool supported = true;
    static void Read(const Json& j, ParticleRange& r, LoadContext&) {
        if (j.is_number()) {
            r = ParticleRange(j.get<float>());
        } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            r = ParticleRange(j[0].get<float>(), j[1].get<float>());
        } else if (j.is_object() && j.contains("min") && j.contains("max") && j["min"].is_number() &&
                   j["max"].is_number()) {
            r = ParticleRange(j["min"].get<float>(), j["max"].get<float>());
        } else {
            throw FieldError("expected a number or [min, max]");
        }
    }
    static Json Write(const ParticleRange& r) {
        return r.min == r.max ? Json(r.min) : Json::array({r.min, r.max});
    }
};

DF_ENUM_NAMES(engine::ParticleShape, {engine::ParticleShape::Circle, "Circle"},
              {engine::ParticleShape::Cone, "Cone"});
DF_ENUM_NAMES(engine::ParticleSimulationSpace, {engine::ParticleSimulationSpace::World, "World"},
              {engine::ParticleSimulationSpace::Local, "Local"});
