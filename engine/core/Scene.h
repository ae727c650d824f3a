#pragma once

#include "engine/core/Node.h"

namespace engine {

// The root of what the director shows.
class Scene : public Node {
  public:
    static RefPtr<Scene> create();
    bool init() override;
    virtual bool isTransition() const { return false; }

  protected:
    Scene() = default;
};

}  // namespace engine
