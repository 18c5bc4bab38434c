/*
 * Expands a seed into four state words with SplitMix, then steps them once per draw.
 */
#include "tools/soundgen/Rng.h"

namespace soundgen {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Needs k from 1 to 63, as a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Rng::Rng(std::uint64_t seed) : seed(seed) {
    // SplitMix spreads even small or zero seeds over the whole state.
    std::uint64_t x = seed;
    for (auto& s : state) s = SplitMix(x);
}

std::uint64_t Rng::Next() {
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

double Rng::Uniform() {
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and never 1.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

Rng Rng::Fork(std::uint64_t salt) const {
    // Uses the stored seed and not the current state, so a fork is the same however many values
    // were drawn before it.
    std::uint64_t x = seed ^ (salt * 0xd1342543de82ef95ULL);
    return Rng(SplitMix(x));
}

}  // namespace soundgen
