/*
 * Draws uniform numbers from a 64-bit Mersenne Twister, with one shared instance. A range whose
 * max is at or below its min returns min without drawing, so a seeded sequence does not advance.
 */
#include "engine/random.h"

#include <chrono>

namespace engine {

Random::Random() : gen_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Closed interval: draw on [min, next float after max).
    std::uniform_real_distribution<float> d(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1.0f));
    float v = d(gen_);
    // Rounding in the distribution can yield its upper bound, one float above max.
    return v > maxInclusive ? maxInclusive : v;
}

Random& Random::shared() {
    static Random r;
    return r;
}

}  // namespace engine
