#pragma once
#include <algorithm>
#include <iterator>
#include <vector>

namespace engine {

// Removes `item` from a list that holds it at most once, searching from the back: the item
// removed is usually the one just added (a loader re-parenting a fresh root), so building a
// big scene stays linear.
template <class T, class A>
void EraseLast(std::vector<T, A>& list, const T& item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace engine
