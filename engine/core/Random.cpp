#include "engine/core/Random.h"

#include <chrono>

namespace engine {

void Random::InitState(int seed) {
    // The usual Knuth multiplier spreads a small seed over all four words.
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    state.x = s;
    state.y = state.x * 1812433253u + 1u;
    state.z = state.y * 1812433253u + 1u;
    state.w = state.z * 1812433253u + 1u;
}

std::uint32_t Random::Next() {
    std::uint32_t t = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return state.w;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Next() % span));
}

float Random::value() {
    // 23 random bits over 2^23 - 1 steps, so 0 and 1 both come out.
    return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    return minInclusive + t * (maxInclusive - minInclusive);
}

int Clock::Millisecond() {
    if (fixed >= 0) return fixed % 1000;
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    // Time zones move whole minutes, so the local millisecond equals the UTC one.
    return static_cast<int>(duration_cast<milliseconds>(now).count() % 1000);
}

}  // namespace engine
