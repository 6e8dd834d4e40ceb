#pragma once
// Seeded uniform random numbers (xoshiro128**), identical on every platform for the same seed.

#include <cstdint>

namespace eng
{

class Random
{
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextU32();
    // [0, 1)
    float Value();
    // [min, max] for floats, like a game engine's Range.
    float Range(float min, float max);
    // [min, maxExclusive) for ints; returns min when the range is empty.
    int Range(int min, int maxExclusive);

private:
    std::uint32_t s[4]{};
};

} // namespace eng
