#pragma once
#include <cstddef>

namespace engine {

// Makes room for `n` items in each list, and as many again whenever a list has to grow:
// lists sized to a count that creeps up (colliders, pairs) would otherwise take fresh
// memory at every new peak, since assign and reserve grow to the exact size asked.
template <class... Lists>
void ReserveAhead(size_t n, Lists&... lists) {
    auto one = [n](auto& list) {
        if (list.capacity() < n) list.reserve(2 * n);
    };
    (one(lists), ...);
}

}  // namespace engine
