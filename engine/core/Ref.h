#pragma once

namespace engine {

// Intrusive reference count. A new object has no owner; the first RefPtr, addChild,
// RefVector::pushBack or runAction takes one, and the last release deletes it.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    int getReferenceCount() const { return references_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    int references_ = 0;
};

}  // namespace engine
