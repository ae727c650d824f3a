#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A progress bar: the first `percent` of its image (from the left, or from the right),
// over the same share of its box. Without an image it fills that share with a colour.
class LoadingBar : public Widget {
  public:
    enum class Direction { LEFT, RIGHT };

    static RefPtr<LoadingBar> create();
    static RefPtr<LoadingBar> create(const std::string& file, float percent = 0);

    void loadTexture(const std::string& file);
    const std::string& getTextureFile() const { return file_; }
    // Kept within 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setFillColor(const Color4B& color) { fill_ = color; }
    const Color4B& getFillColor() const { return fill_; }

    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override;

  protected:
    LoadingBar() = default;

  private:
    RefPtr<Texture> texture_;
    std::string file_;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
    Color4B fill_ = Color4B::WHITE;
};

}  // namespace engine::ui
