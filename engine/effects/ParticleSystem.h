#pragma once
// ParticleSystem: emits and moves particles on the CPU; the renderer draws what it holds.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/effects/Particle.h"
#include "engine/effects/ParticleSystemShape.h"
#include "engine/render/Glow.h"

namespace engine {

/// Particles live in the emitter's local space and follow game time (scaled, so a paused
/// game freezes them) unless `useUnscaledTime` is set. A disabled system keeps its
/// particles but neither emits nor moves them.
/// What a system does to its object once it has finished playing by itself.
enum class ParticleStopAction {
    NONE,     ///< Nothing; the object stays.
    DISABLE,  ///< Deactivates the object.
    DESTROY,  ///< Removes the object (hit effects and explosions clean up after themselves).
};

class ParticleSystem : public Component, public GlowSource {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Seconds one cycle of emission lasts.
    float duration = 5.0f;
    /// Whether emission starts a new cycle when one ends; otherwise it stops after `duration`.
    bool loop = true;
    /// Plays each time the component is enabled.
    bool playOnAwake = true;
    /// Seconds a new particle lives.
    float startLifetime = 5.0f;
    /// Speed of a new particle, scene units per second, away from the shape's centre.
    float startSpeed = 5.0f;
    /// Diameter of a new particle, scene units.
    float startSize = 1.0f;
    /// RGBA colour of a new particle, 0 to 1.
    Vector4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Multiplier of the world's gravity (9.81 units/s² down) on the particles.
    float gravityModifier = 0.0f;
    /// Particles per second while playing.
    float emissionRate = 10.0f;
    /// Most particles alive at once; emission beyond it is dropped.
    int maxParticles = 1000;
    /// Applied when a non-looping cycle has ended and its last particle died (not on Stop()).
    ParticleStopAction stopAction = ParticleStopAction::NONE;
    /// Follow unscaled time instead of game time.
    bool useUnscaledTime = false;
    /// Where particles are born (see shape()).
    ParticleSystemShape emissionShape;

    /// The emission-shape settings, to read and change in place (`shape().radius += ...`).
    ParticleSystemShape& shape() { return emissionShape; }
    const ParticleSystemShape& shape() const { return emissionShape; }
    /// Sets the radius of the emission shape (the ring's radius for a donut).
    void SetShapeRadius(float radius) { emissionShape.radius = radius; }

    /// Starts emitting from the start of a cycle; does nothing while already playing.
    void Play();
    /// Stops emitting; live particles fly on until their lifetimes end.
    void Stop();
    /// Removes every live particle at once.
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances the simulation by `deltaTime` seconds (Update does this with the frame time).
    void Simulate(float deltaTime);

    /// From Play until Stop, or until a non-looping cycle has ended and its last particle died.
    bool isPlaying() const { return playing; }
    /// True while new particles are being emitted by rate.
    bool isEmitting() const { return emitting; }
    /// Seconds into the current emission cycle.
    float time() const { return playTime; }
    /// Live particles.
    int particleCount() const { return static_cast<int>(live.size()); }
    /// The live particles, in no particular order; valid until the next simulation step.
    const std::vector<Particle>& particles() const { return live; }
    /// One glow per live particle, where the object now puts it.
    void BuildGlows(GlowBuilder& out) const override;

private:
    void Spawn(int count);
    float NextSigned();
    float NextUnit();

    std::vector<Particle> live;
    double emissionDebt = 0.0;  // fractional particles owed by the rate
    float playTime = 0.0f;
    std::uint32_t rng = 0;
    bool playing = false;
    bool emitting = false;
};

}  // namespace engine
