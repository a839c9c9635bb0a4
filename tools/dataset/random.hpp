#pragma once
// The generator's one source of chance: SplitMix64, whose sequence is the same on every machine
// and standard library (the standard distributions are not), so a seed always makes the same farm.
#include <cstddef>
#include <cstdint>
#include <span>

namespace fennmoor::dataset {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // lo to hi, both included.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return uniform(0, 1) < p; }
    // A value in whole hundredths (or 1/parts), so that stored amounts read as typed in: the
    // division gives the double nearest to the decimal, which is written back as that decimal.
    double amount(double lo, double hi, int parts = 100) {
        return static_cast<double>(static_cast<std::int64_t>(uniform(lo, hi) * parts + 0.5)) / parts;
    }
    template <class T>
    const T& pick(std::span<const T> items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::uint64_t state_;
};

}  // namespace fennmoor::dataset
