#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

// Owning pointer to a Ref: copies retain, destruction releases. Converts to and from the
// raw pointer so that engine calls taking T* accept it directly.
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : ptr_(p) { retainPtr(); }
    RefPtr(const RefPtr& o) : ptr_(o.ptr_) { retainPtr(); }
    RefPtr(RefPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& o) : ptr_(o.get()) {
        retainPtr();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& o) noexcept : ptr_(o.detach()) {}
    ~RefPtr() { releasePtr(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    operator T*() const { return ptr_; }

    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(ptr_, o.ptr_); }
    // Gives up ownership without releasing; for moves between pointer types.
    T* detach() { return std::exchange(ptr_, nullptr); }

  private:
    void retainPtr() {
        if (ptr_) ptr_->retain();
    }
    void releasePtr() {
        if (ptr_) ptr_->release();
    }

    T* ptr_ = nullptr;
};

// Downcast keeping ownership; null when the object is not a U.
template <typename U, typename T>
RefPtr<U> dynamicPointerCast(const RefPtr<T>& p) {
    return RefPtr<U>(dynamic_cast<U*>(p.get()));
}

}  // namespace engine
