#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A picture: the whole image, or one cell of it (a texture rectangle in points with the
// image's top-left origin), stretched over the widget's box.
class ImageView : public Widget {
  public:
    static RefPtr<ImageView> create();
    static RefPtr<ImageView> create(const std::string& file);

    // The whole image; the content size follows it unless it was fixed.
    void loadTexture(const std::string& file);
    void setTextureRect(const Rect& rectInPoints);
    const Rect& getTextureRect() const { return rect_; }
    Texture* getTexture() const { return texture_; }
    const std::string& getTextureFile() const { return file_; }

    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override;

  protected:
    ImageView() = default;

  private:
    RefPtr<Texture> texture_;
    std::string file_;
    Rect rect_;
};

}  // namespace engine::ui
