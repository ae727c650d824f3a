/*
 * A plain, unsynchronised count: the release that brings it to zero deletes the object.
 */
#include "engine/core/Ref.h"

#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++references_;
}

void Ref::release() {
    assert(references_ > 0 && "release without a matching retain");
    if (--references_ == 0) delete this;
}

}  // namespace engine
