#pragma once
// A stable sort for the engine's per-frame lists: the few behaviours of a frame's batches are
// sorted by insertion, which needs no buffer (std::stable_sort asks the heap for one every
// call); long lists, as at a scene's load, take std::stable_sort.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::detail {

inline constexpr size_t INSERTION_SORT_MAX = 48;

template <class T, class Less>
void StableSort(std::vector<T>& v, Less less) {
    if (v.size() > INSERTION_SORT_MAX) {
        std::stable_sort(v.begin(), v.end(), less);
        return;
    }
    for (size_t i = 1; i < v.size(); ++i) {
        T x = v[i];
        size_t j = i;
        for (; j > 0 && less(x, v[j - 1]); --j) v[j] = v[j - 1];
        v[j] = x;
    }
}

}  // namespace engine::detail
