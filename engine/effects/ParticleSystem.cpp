/*
 * Emits particles by rate or on demand, moves them on the CPU and offers them as glows. Each
 * Simulate step first ages and moves the live particles, then turns elapsed time into a whole
 * number of new ones, and last checks whether a one-shot system has finished. Two flags carry the
 * state: `emitting` is on while the rate produces particles, and `playing` stays on until the last
 * particle of a finished cycle is gone. Positions and velocities are local; only BuildGlows goes
 * to world space.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
constexpr float TWO_PI = 6.28318530717958647692f;
constexpr float WORLD_GRAVITY = 9.81f;

std::uint32_t NextSystemSeed() {
    // Every system gets its own sequence; none draws from the game's shared generator.
    static std::uint32_t counter = 0;
    counter += 0x9E3779B9u;
    // Zero is replaced because NextUnit takes it to mean unseeded, and its shifts could never
    // leave it.
    return counter ? counter : 1u;
}
}  // namespace

// Steps a xorshift generator, seeded on first use. The top 24 bits fit a float exactly and are
// divided by the largest 24-bit value, so both 0 and 1 can come out.
float ParticleSystem::NextUnit() {
    if (rng == 0) rng = NextSystemSeed();
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng >> 8) * (1.0f / 16777215.0f);
}

float ParticleSystem::NextSigned() {
    return NextUnit() * 2.0f - 1.0f;
}

void ParticleSystem::OnEnable() {
    ShowGlows(*this);
    // After a disable in mid-cycle both flags are still set, so Play returns at once and the cycle
    // goes on where it was.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    HideGlows();
}

void ParticleSystem::BuildGlows(GlowBuilder& out) const {
    const Matrix4 toWorld = transform().localToWorldMatrix();
    for (const Particle& p : live)
        if (p.remainingLifetime > 0.0f && p.size > 0.0f)
            out.Particle(Vector3(toWorld * Vector4(p.position, 1.0f)), p.size, p.color, p.remainingLifetime,
                         p.startLifetime);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Play() {
    // A one-shot system that has ended its cycle but still has live particles passes this test and
    // starts afresh.
    if (playing && emitting) return;
    playing = true;
    emitting = true;
    playTime = 0.0f;
    emissionDebt = 0.0;
}

// Clearing `playing` too keeps Simulate from reaching the stop action once the remaining particles
// die.
void ParticleSystem::Stop() {
    playing = false;
    emitting = false;
}

void ParticleSystem::Clear() {
    live.clear();
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;

    // Velocities are local, so world down is turned into the emitter's frame; a tilted emitter
    // still drops its particles straight down.
    const Vector3 gravity =
        gravityModifier != 0.0f
            ? transform().InverseTransformDirection(Vector3(0.0f, -WORLD_GRAVITY, 0.0f)) * gravityModifier
            : Vector3(0.0f);
    // Runs backwards so that a dead particle can be overwritten by the last one: that one has a
    // higher index and was already moved in this step.
    for (std::size_t i = live.size(); i-- > 0;) {
        Particle& p = live[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            p = live.back();
            live.pop_back();
            continue;
        }
        // Velocity changes first and the position uses the new value: at gravityModifier 1 and dt
        // 0.1, a resting particle gains 0.981 of speed and falls 0.0981 at once.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }

    if (emitting) {
        float span = dt;
        playTime += dt;
        if (playTime >= duration) {
            // With duration 5, a step of 0.2 from 4.9 reaches 5.1. A looping system wraps to 0.1
            // and emits for the full 0.2; a one-shot emits for 0.1 and ends. A duration of 0 takes
            // the one-shot branch, which keeps fmod from dividing by zero.
            if (loop && duration > 0.0f) {
                playTime = std::fmod(playTime, duration);
            } else {
                // Only the part of this step inside the cycle emits.
                span = std::max(0.0f, dt - (playTime - duration));
                playTime = duration;
                emitting = false;
            }
        }
        // The fraction is carried over: at 10 per second, steps of 0.04 s add 0.4 each, so the
        // third reaches 1.2, emits one and leaves 0.2.
        emissionDebt += static_cast<double>(std::max(emissionRate, 0.0f)) * span;
        // A hair of slack, so 10 per second over 60 steps of 1/60 s makes 10, not 9.
        const int due = static_cast<int>(std::floor(emissionDebt + 1e-6));
        // The slack can make `due` slightly larger than the debt, hence the floor at zero. The
        // debt is paid even if Spawn finds no room, so no burst follows later.
        emissionDebt = std::max(0.0, emissionDebt - due);
        Spawn(due);
    }

    // Holds only after a cycle ran out by itself. Particles from Emit() delay it too, and clearing
    // `playing` first makes the action run once.
    if (playing && !emitting && live.empty()) {
        playing = false;
        if (stopAction == ParticleStopAction::DISABLE)
            gameObject().SetActive(false);
        else if (stopAction == ParticleStopAction::DESTROY)
            Destroy(gameObject());
    }
}

void ParticleSystem::Spawn(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(live.size()));
    // A negative count passes through and simply makes the loop below run zero times.
    count = std::min(count, room);
    const ParticleSystemShape& s = emissionShape;
    const float arc = std::clamp(s.arc, 0.0f, 360.0f) / 360.0f * TWO_PI;
    for (int n = 0; n < count; ++n) {
        Vector3 position(0.0f);
        Vector3 direction(0.0f, 1.0f, 0.0f);
        switch (s.shapeType) {
            case ParticleShapeType::SPHERE: {
                Vector3 r(0.0f);
                // Draws points in a cube until one lies in the unit ball, which spreads them
                // evenly through the volume; about half the draws succeed. Points too near the
                // centre are redrawn because they give no reliable direction. After 16 misses the
                // last point is used.
                for (int attempt = 0; attempt < 16; ++attempt) {
                    r = Vector3(NextSigned(), NextSigned(), NextSigned());
                    const float len2 = glm::dot(r, r);
                    if (len2 > 1e-6f && len2 <= 1.0f) break;
                }
                const float len = glm::length(r);
                direction = len > 1e-6f ? r / len : Vector3(0.0f, 1.0f, 0.0f);
                position = r * s.radius;
                break;
            }
            case ParticleShapeType::CIRCLE: {
                const float angle = NextUnit() * arc;
                direction = Vector3(std::cos(angle), 0.0f, std::sin(angle));
                // The square root spreads points evenly over the area: a draw of 0.25 gives half
                // the radius, which encloses a quarter of the disc.
                position = direction * (s.radius * std::sqrt(NextUnit()));
                break;
            }
            case ParticleShapeType::DONUT: {
                const float angle = NextUnit() * arc;
                const Vector3 radial(std::cos(angle), 0.0f, std::sin(angle));
                // A point of the tube's cross-section: the plane of the radial and up.
                const float tubeAngle = NextUnit() * TWO_PI;
                const float tube = s.donutRadius * std::sqrt(NextUnit());
                const Vector3 across =
                    radial * std::cos(tubeAngle) + Vector3(0.0f, 1.0f, 0.0f) * std::sin(tubeAngle);
                position = radial * s.radius + across * tube;
                // At the middle of the tube `across` is no real outward direction, so the particle
                // flies away from the ring's centre instead.
                direction = tube > 1e-6f ? across : radial;
                break;
            }
        }
        Particle p;
        p.position = position;
        p.velocity = direction * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.remainingLifetime = startLifetime;
        p.startLifetime = startLifetime;
        live.push_back(p);
    }
}

}  // namespace engine

HORDA_REFLECT_ENUM(engine::ParticleShapeType, "ParticleShapeType",
                   {{"SPHERE", engine::ParticleShapeType::SPHERE},
                    {"CIRCLE", engine::ParticleShapeType::CIRCLE},
                    {"DONUT", engine::ParticleShapeType::DONUT}});

HORDA_REFLECT_ENUM(engine::ParticleStopAction, "ParticleStopAction",
                   {{"NONE", engine::ParticleStopAction::NONE},
                    {"DISABLE", engine::ParticleStopAction::DISABLE},
                    {"DESTROY", engine::ParticleStopAction::DESTROY}});

HORDA_REFLECT_STRUCT(engine::ParticleSystemShape, "ParticleSystemShape") {
    type.Field("shapeType", &engine::ParticleSystemShape::shapeType);
    type.Field("radius", &engine::ParticleSystemShape::radius);
    type.Field("donutRadius", &engine::ParticleSystemShape::donutRadius);
    type.Field("arc", &engine::ParticleSystemShape::arc);
}

// The emission settings are registered as "shape", although the member is emissionShape. Run state
// such as the live particles and the cycle time is not registered.
HORDA_REFLECT_COMPONENT(engine::ParticleSystem, "ParticleSystem", engine::Component) {
    type.Field("duration", &engine::ParticleSystem::duration);
    type.Field("loop", &engine::ParticleSystem::loop);
    type.Field("playOnAwake", &engine::ParticleSystem::playOnAwake);
    type.Field("startLifetime", &engine::ParticleSystem::startLifetime);
    type.Field("startSpeed", &engine::ParticleSystem::startSpeed);
    type.Field("startSize", &engine::ParticleSystem::startSize);
    type.Field("startColor", &engine::ParticleSystem::startColor);
    type.Field("gravityModifier", &engine::ParticleSystem::gravityModifier);
    type.Field("emissionRate", &engine::ParticleSystem::emissionRate);
    type.Field("maxParticles", &engine::ParticleSystem::maxParticles);
    type.Field("stopAction", &engine::ParticleSystem::stopAction);
    type.Field("useUnscaledTime", &engine::ParticleSystem::useUnscaledTime);
    type.Field("shape", &engine::ParticleSystem::emissionShape);
    type.Method("Play", &engine::ParticleSystem::Play);
    type.Method("Stop", &engine::ParticleSystem::Stop);
    type.Method("Clear", &engine::ParticleSystem::Clear);
    type.Method("Emit", &engine::ParticleSystem::Emit);
    type.Method("SetShapeRadius", &engine::ParticleSystem::SetShapeRadius);
}
