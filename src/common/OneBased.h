// A small array addressed from 1, as the model's season slots (1..2) and the group table's
// columns (1..7) are.
#pragma once

#include <array>
#include <cstddef>

namespace kestramo {

template <class T, int N>
struct TOneBased {
    std::array<T, N> Slot{};
    T& operator[](int i) { return Slot[static_cast<std::size_t>(i - 1)]; }
    const T& operator[](int i) const { return Slot[static_cast<std::size_t>(i - 1)]; }
    bool operator==(const TOneBased&) const = default;
    static constexpr int Size = N;
};

}  // namespace kestramo
