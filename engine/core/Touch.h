#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

// One finger (or the mouse) from down to up, in design points.
class Touch : public Ref {
  public:
    static RefPtr<Touch> create(int id, Vec2 location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void moveTo(Vec2 location);
    // The design changed under the finger: every place it keeps goes where `to` takes it.
    template <class Map>
    void remap(const Map& to) {
        start_ = to(start_);
        previous_ = to(previous_);
        location_ = to(location_);
    }

  protected:
    Touch(int id, Vec2 location);

  private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

}  // namespace engine
