#pragma once
// Uniform random picks from lists, arrays and any sequence. Every call draws from a generator of
// its own, seeded from a fresh random 128-bit value, so that calls in quick succession are
// independent. An empty collection is an error (std::out_of_range).
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

namespace Zorvane::Common::Extentions {

class CollectionExtentions {
  public:
    /// A uniformly drawn element of a list, an array or any other sequence.
    template <typename Sequence>
    static const auto& GetRandomElement(const Sequence& sequence) {
        const auto count = static_cast<size_t>(std::distance(std::begin(sequence), std::end(sequence)));
        auto it = std::begin(sequence);
        std::advance(it, static_cast<std::ptrdiff_t>(drawIndex(count)));
        return *it;
    }

    /// Draws an element, removes the first element equal to it and returns the drawn one.
    template <typename T>
    static T PopRandomElement(std::vector<T>& list) {
        T drawn = list[drawIndex(list.size())];
        if (auto it = std::find(list.begin(), list.end(), drawn); it != list.end()) list.erase(it);
        return drawn;
    }

  private:
    static size_t drawIndex(size_t count) {
        if (count == 0) throw std::out_of_range("a random element of an empty collection");
        std::random_device device;
        std::array<uint32_t, 4> id{device(), device(), device(), device()};  // a fresh 128-bit value
        uint64_t h = 1469598103934665603ULL;
        for (uint32_t part : id) h = (h ^ part) * 1099511628211ULL;
        std::mt19937_64 generator(h);
        return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
    }
};

}  // namespace Zorvane::Common::Extentions
