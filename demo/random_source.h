#pragma once
// A seeded source of random numbers whose sequence is the same on every
// platform (no standard distributions involved), so that a seed always gives
// the same data set and the same faults.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace market {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t Next() { return engine_(); }
    // A number in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double probability) { return Unit() < probability; }
    // A number in [0, n); 0 when n is 0 or less.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // A number in [low, high].
    int Between(int low, int high) { return high <= low ? low : low + Below(high - low + 1); }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    std::string Digits(int count)
    {
        std::string out;
        for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + Below(10)));
        return out;
    }
    template <typename T>
    const T& Pick(const std::vector<T>& items)
    {
        return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
    }
    template <typename T>
    void Shuffle(std::vector<T>& items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<size_t>(Below(static_cast<int>(i)))]);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace market
