#pragma once

#include "engine/ui/Widget.h"

namespace engine::ui {

// A filled rectangle. Touch-enabled from the start: it keeps every touch that lands on it,
// which is what a dialog's translucent full-screen cover is for (the table underneath must
// not react while the dialog shows). Hidden, like every widget, it lets touches through.
class ColorRect : public Widget {
  public:
    static RefPtr<ColorRect> create();
    static RefPtr<ColorRect> create(const Color4B& color, const Size& size);

    void setFillColor(const Color4B& color) { fill_ = color; }
    const Color4B& getFillColor() const { return fill_; }

    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override;

  protected:
    ColorRect() = default;
    bool init() override;

  private:
    Color4B fill_{0, 0, 0, 150};
};

}  // namespace engine::ui
