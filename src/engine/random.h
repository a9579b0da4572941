#pragma once
// The shared random generator. The game never seeds it; tests and `--seed` do.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    /// Seeds from the clock (the game's default).
    Random();
    void seed(uint64_t s) { gen_.seed(s); }
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    static Random& shared();

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
