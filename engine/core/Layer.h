#pragma once

#include "engine/core/Node.h"

namespace engine {

// A node as large as the design area.
class Layer : public Node {
  public:
    static RefPtr<Layer> create();
    bool init() override;

  protected:
    Layer() = default;
};

}  // namespace engine
