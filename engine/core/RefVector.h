/*
 * Keeps an ordered list in a std::vector of RefPtr, so ownership follows the entries: putting an
 * item in retains it, and erasing, replacing or clearing releases it, which may delete it.
 * Accessors and iterators hand out raw pointers without retaining, so a caller that must outlast
 * the entry needs a reference of its own. Iterators wrap the vector's and go stale when it
 * reallocates or shifts.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/RefPtr.h"

namespace engine {

// A list holding one reference to each member. Iteration yields raw T*.
template <typename T>
class RefVector {
    using Storage = std::vector<RefPtr<T>>;

  public:
    // Dereferencing yields the pointer by value, so a loop can change the members but not which
    // member an entry holds.
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        const_iterator() = default;
        explicit const_iterator(typename Storage::const_iterator it) : it_(it) {}
        T* operator*() const { return it_->get(); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(it_++); }
        const_iterator& operator--() {
            --it_;
            return *this;
        }
        const_iterator operator+(difference_type n) const { return const_iterator(it_ + n); }
        const_iterator operator-(difference_type n) const { return const_iterator(it_ - n); }
        difference_type operator-(const const_iterator& o) const { return it_ - o.it_; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }

      private:
        typename Storage::const_iterator it_;
    };
    using iterator = const_iterator;

    RefVector() = default;
    RefVector(std::initializer_list<T*> items) {
        for (T* item : items) pushBack(item);
    }

    void pushBack(T* item) { items_.emplace_back(item); }
    void pushBack(const RefVector& other) {
        for (T* item : other) pushBack(item);
    }
    // An index equal to size() appends; a larger one is undefined behaviour, as nothing checks it
    // here.
    void insert(std::size_t index, T* item) {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<T>(item));
    }
    void erase(std::size_t index) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Removes the first occurrence; does nothing when absent.
    void eraseObject(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        // This may drop the last reference, after which the caller's item pointer dangles.
        if (it != items_.end()) items_.erase(it);
    }
    void popBack() { items_.pop_back(); }
    void clear() { items_.clear(); }
    void reserve(std::size_t n) { items_.reserve(n); }
    void reverse() { std::reverse(items_.begin(), items_.end()); }

    // Throws std::out_of_range for a bad index, while operator[] below does no check.
    T* at(std::size_t index) const { return items_.at(index).get(); }
    T* operator[](std::size_t index) const { return items_[index].get(); }
    T* front() const { return items_.front().get(); }
    T* back() const { return items_.back().get(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool contains(T* item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    // Index of the first occurrence, or -1.
    long getIndex(T* item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }
    // The entries trade places by moves, so no reference count changes on balance and no member is
    // deleted.
    void swap(std::size_t i, std::size_t j) { std::swap(items_.at(i), items_.at(j)); }
    // The assignment retains the new item before it releases the old one, so putting the same item
    // back cannot delete it.
    void replace(std::size_t index, T* item) { items_.at(index) = item; }

    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

    // Sort by a predicate on T*, keeping equal members in their order.
    template <typename Less>
    void stableSort(Less less) {
        // The predicate gets raw pointers and must be a strict weak ordering, answering false for
        // equal members.
        std::stable_sort(items_.begin(), items_.end(), [&](const RefPtr<T>& a, const RefPtr<T>& b) {
            return less(a.get(), b.get());
        });
    }

  private:
    Storage items_;
};

}  // namespace engine
