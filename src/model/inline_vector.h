#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// A sequence of trivially copyable values that keeps up to N of them inside the object and moves
// to one heap block when it grows past N. Most clue lines are short, so a page's lines then cost
// no allocation at all. The inline buffer is raw storage: a fresh container writes only its
// pointer, size and capacity.
template <typename T, size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved with memcpy");
    static_assert(N > 0, "an empty inline buffer is a plain vector");

  public:
    using value_type = T;
    using size_type = size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    InlineVector() noexcept : data_(local()), size_(0), capacity_(N) {}
    InlineVector(std::initializer_list<T> values) : InlineVector() {
        reserve(values.size());
        copyIn(values.begin(), values.size());
    }
    InlineVector(const InlineVector& other) : InlineVector() {
        reserve(other.size_);
        copyIn(other.data_, other.size_);
    }
    InlineVector(InlineVector&& other) noexcept : InlineVector() { take(other); }
    ~InlineVector() { release(); }

    InlineVector& operator=(const InlineVector& other) {
        if (this != &other) {
            clear();
            reserve(other.size_);
            copyIn(other.data_, other.size_);
        }
        return *this;
    }
    InlineVector& operator=(InlineVector&& other) noexcept {
        if (this != &other) {
            clear();
            if (other.onHeap()) {
                release();
                data_ = local();
                capacity_ = N;
            }
            take(other);
        }
        return *this;
    }
    InlineVector& operator=(std::initializer_list<T> values) {
        clear();
        reserve(values.size());
        copyIn(values.begin(), values.size());
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }

    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](size_t i) {
        assert(i < size_);
        return data_[i];
    }
    const T& operator[](size_t i) const {
        assert(i < size_);
        return data_[i];
    }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    T* begin() { return data_; }
    const T* begin() const { return data_; }
    T* end() { return data_ + size_; }
    const T* end() const { return data_ + size_; }

    void push_back(const T& value) {
        const T copy = value;  // `value` may live in the block that grow() frees
        if (size_ == capacity_) {
            grow(size_ + 1);
        }
        ::new (static_cast<void*>(data_ + size_)) T(copy);
        ++size_;
    }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        push_back(T{std::forward<Args>(args)...});
        return back();
    }
    void pop_back() {
        assert(size_ > 0);
        --size_;
    }
    // Keeps the capacity, heap block included.
    void clear() { size_ = 0; }
    // Makes the container n values long with unspecified values, for a caller that writes every
    // one of them next (a bulk assignment without a copy); returns where they start.
    T* assignForOverwrite(size_t n) {
        size_ = 0;  // nothing to keep if a new block is needed
        reserve(n);
        size_ = static_cast<uint32_t>(n);
        return data_;
    }

    void reserve(size_t n) {
        if (n > capacity_) {
            reallocate(n);
        }
    }
    void resize(size_t n) { resize(n, T()); }
    void resize(size_t n, const T& value) {
        const T copy = value;
        if (n > capacity_) {
            grow(n);
        }
        for (size_t i = size_; i < n; ++i) {
            ::new (static_cast<void*>(data_ + i)) T(copy);
        }
        size_ = static_cast<uint32_t>(n);
    }

    friend bool operator==(const InlineVector& a, const InlineVector& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

  private:
    // Size and capacity are 32-bit to keep the header at two words beside the pointer.
    static constexpr size_t kMaxSize = std::numeric_limits<uint32_t>::max();

    T* local() { return std::launder(reinterpret_cast<T*>(local_)); }
    bool onHeap() const { return capacity_ > N; }

    // Appends n values to a container with room for them.
    void copyIn(const T* from, size_t n) {
        if (n > 0) {
            std::memcpy(static_cast<void*>(data_ + size_), from, n * sizeof(T));
        }
        size_ += static_cast<uint32_t>(n);
    }

    // Capacity doubles, and reaches at least `needed`.
    void grow(size_t needed) {
        const size_t doubled = capacity_ > kMaxSize / 2 ? kMaxSize : size_t{capacity_} * 2;
        reallocate(std::max(needed, doubled));
    }

    // Moves the values into one heap block of exactly n places (n > capacity_).
    void reallocate(size_t n) {
        if (n > kMaxSize) {
            throw std::bad_array_new_length();
        }
        T* block = std::allocator<T>().allocate(n);
        if (size_ > 0) {
            std::memcpy(static_cast<void*>(block), data_, size_t{size_} * sizeof(T));
        }
        release();
        data_ = block;
        capacity_ = static_cast<uint32_t>(n);
    }

    void release() {
        if (onHeap()) {
            std::allocator<T>().deallocate(data_, capacity_);
        }
    }

    // Takes the values of `other` (this is empty, and inline when `other` is on the heap):
    // a heap block is stolen, inline values are copied; `other` is left empty and inline.
    void take(InlineVector& other) noexcept {
        if (other.onHeap()) {
            data_ = other.data_;
            size_ = other.size_;
            capacity_ = other.capacity_;
            other.data_ = other.local();
            other.capacity_ = N;
        } else {
            copyIn(other.data_, other.size_);
        }
        other.size_ = 0;
    }

    T* data_;
    uint32_t size_;
    uint32_t capacity_;
    alignas(T) unsigned char local_[N * sizeof(T)];
};
