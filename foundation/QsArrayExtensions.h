#pragma once
// Array helpers: shuffling and trimming.
#include <chrono>
#include <random>
#include <vector>

struct QsArrayExtensions {
    // Shuffles in place (Fisher-Yates, with a fresh clock-seeded generator) and returns it.
    template <class T>
    static std::vector<T>& RandomSelf(std::vector<T>& array) {
        std::mt19937 gen(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return RandomSelf(array, gen);
    }
    // The same shuffle drawing from `gen`: for n from the length down to 2, element n - 1 swaps
    // with a uniformly drawn one of 0 ... n - 1.
    template <class T, class Generator>
    static std::vector<T>& RandomSelf(std::vector<T>& array, Generator& gen) {
        for (size_t n = array.size(); n >= 2; --n) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            std::swap(array[n - 1], array[pick(gen)]);
        }
        return array;
    }
    // A shuffled copy; the argument stays unchanged.
    template <class T>
    static std::vector<T> Random(const std::vector<T>& array) {
        std::vector<T> copy = array;
        return RandomSelf(copy);
    }
    // A copy without the element at `index`, order kept. `index` must be valid.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& array, size_t index) {
        std::vector<T> out;
        out.reserve(array.size() - 1);
        for (size_t i = 0; i < array.size(); ++i)
            if (i != index) out.push_back(array[i]);
        return out;
    }
    // The enabled components, in order.
    template <class T>
    static std::vector<T*> RemoveDisable(const std::vector<T*>& array) {
        std::vector<T*> out;
        for (T* c : array)
            if (c && c->enabled()) out.push_back(c);
        return out;
    }
};
