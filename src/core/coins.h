#pragma once
// Coin and point totals: every change goes through AddSaturating, so no reward, multiplier or
// saved value can overflow a total into a negative balance that is then saved.
#include <algorithm>
#include <climits>

namespace brenvik {

// Largest total of coins or points.
inline constexpr int kMaxTotal = INT_MAX;

// total + amount, held within 0..kMaxTotal. Callers pass products in long long, which two
// ints can never overflow.
constexpr int AddSaturating(int total, long long amount) {
    long long sum = static_cast<long long>(std::max(total, 0)) + amount;
    return static_cast<int>(std::clamp<long long>(sum, 0, kMaxTotal));
}

// A total read from outside (a save, a configuration), held within 0..kMaxTotal.
constexpr int ClampTotal(long long value) { return AddSaturating(0, value); }

}  // namespace brenvik
