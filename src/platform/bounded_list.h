#pragma once
// Lists the game keeps for whoever asks (the script driver's `state` takes the events sent, the
// requests made, the messages shown). A game played for days without a driver would otherwise
// keep every entry: past cap entries the oldest half is dropped, so what a reader finds is the
// latest and the list stays bounded.
#include <cstddef>
#include <utility>
#include <vector>

namespace brenvik {

inline constexpr std::size_t kBoundedListCap = 1024;

template <typename T>
void AppendBounded(std::vector<T>& list, T item, std::size_t cap = kBoundedListCap) {
    if (cap > 1 && list.size() >= cap) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(cap / 2));
    list.push_back(std::move(item));
}

}  // namespace brenvik
