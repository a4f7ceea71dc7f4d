#pragma once
// A list of plain values whose first N live in place: a component's short lists (a collider's
// fixtures and contact pairs, a body's colliders, a particle system's bursts and keys) ask the
// heap for nothing until they outgrow N.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

template <class T, size_t N>
class InlineList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "values are moved by copying their bytes");
    static_assert(N > 0);

public:
    InlineList() = default;
    InlineList(const InlineList& other) { Append(other.begin(), other.size()); }
    InlineList(InlineList&& other) noexcept { Take(other); }
    InlineList& operator=(const InlineList& other) {
        if (this != &other) {
            clear();
            Append(other.begin(), other.size());
        }
        return *this;
    }
    InlineList& operator=(InlineList&& other) noexcept {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    InlineList& operator=(std::initializer_list<T> values) {
        clear();
        Append(values.begin(), values.size());
        return *this;
    }
    ~InlineList() { Free(); }

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    size_t capacity() const { return _capacity; }
    T* begin() { return _data; }
    T* end() { return _data + _size; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }
    T& operator[](size_t i) { return _data[i]; }
    const T& operator[](size_t i) const { return _data[i]; }
    T& front() { return _data[0]; }
    const T& front() const { return _data[0]; }
    T& back() { return _data[_size - 1]; }
    const T& back() const { return _data[_size - 1]; }
    const T& at(size_t i) const {
        if (i >= _size) throw std::out_of_range("InlineList::at");
        return _data[i];
    }

    void clear() { _size = 0; }
    // New values are value-initialised (zero for a type without defaults), as a vector's.
    void resize(size_t size) {
        if (size > _capacity) Grow(std::max(size, _capacity * 2));
        for (size_t i = _size; i < size; ++i) ::new (static_cast<void*>(_data + i)) T();
        _size = size;
    }
    void push_back(const T& value) {
        if (_size == _capacity) {
            const T copy = value;  // `value` may live in the storage given up
            Grow(_capacity * 2);
            _data[_size++] = copy;
            return;
        }
        _data[_size++] = value;
    }
    // `value` before the value at `index` (at the end when `index` is the size).
    void Insert(size_t index, const T& value) {
        push_back(value);
        std::rotate(begin() + index, end() - 1, end());
    }
    // Removes every value equal to `value`, keeping the order of the rest.
    void Erase(const T& value) {
        const T copy = value;
        _size = static_cast<size_t>(std::remove(begin(), end(), copy) - begin());
    }
    bool Contains(const T& value) const { return std::find(begin(), end(), value) != end(); }

private:
    T* Inline() { return _inline; }
    bool OnHeap() const { return _data != _inline; }

    void Grow(size_t capacity) {
        T* data = static_cast<T*>(::operator new(capacity * sizeof(T)));
        if (_size) std::memcpy(static_cast<void*>(data), static_cast<const void*>(_data), _size * sizeof(T));
        Free();
        _data = data;
        _capacity = capacity;
    }
    void Append(const T* values, size_t count) {
        if (_size + count > _capacity) Grow(std::max(_size + count, _capacity * 2));
        if (count)
            std::memcpy(static_cast<void*>(_data + _size), static_cast<const void*>(values),
                        count * sizeof(T));
        _size += count;
    }
    void Free() {
        if (OnHeap()) ::operator delete(_data);
        _data = Inline();
        _capacity = N;
    }
    // Leaves `other` empty, in place.
    void Take(InlineList& other) {
        if (other.OnHeap()) {
            _data = other._data;
            _capacity = other._capacity;
            _size = other._size;
            other._data = other.Inline();
            other._capacity = N;
        } else {
            _data = Inline();
            _capacity = N;
            _size = other._size;
            if (_size)
                std::memcpy(static_cast<void*>(_data), static_cast<const void*>(other._data),
                            _size * sizeof(T));
        }
        other._size = 0;
    }

    T _inline[N];
    T* _data = Inline();
    size_t _size = 0;
    size_t _capacity = N;
};

}  // namespace engine
