#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Sprite.h"

// The outline of a pile place, visible when the pile is empty: the drop target of an empty
// column and the target a hint lights up.
class BlankCard : public engine::Sprite {
  public:
    static engine::RefPtr<BlankCard> create(bool field, int x, int y);

    bool init(bool field, int x, int y);
    bool isField() const { return field; }
    int getX() const { return x; }
    int getY() const { return y; }
    engine::Sprite* getHighlight() const { return highlight; }

    // Lights the highlight (see Highlight); the marker itself stays still.
    void runActionHint();

    static constexpr float kScale = 0.9f;
    static constexpr const char* kImage = "play/target.png";

  private:
    using engine::Sprite::init;

    engine::Sprite* highlight = nullptr;  // a child, kept alive by the tree
    bool field = false;
    int x = 0;
    int y = 0;
};
