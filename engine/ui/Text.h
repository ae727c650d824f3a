#pragma once

#include <string>

#include "engine/ui/TextLayout.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A text label. Its content size is the size of its text block as the installed font sets
// it (TextMeasure), wrapped at the text area's width when one is given, each line aligned
// inside that width.
class Text : public Widget {
  public:
    static RefPtr<Text> create();
    static RefPtr<Text> create(const std::string& text, const std::string& fontName,
                               float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    // The font is always the system's sans face; the name is kept for callers that ask.
    void setFontName(const std::string& name) { fontName_ = name; }
    const std::string& getFontName() const { return fontName_; }
    void setBold(bool bold);
    bool isBold() const { return style_.bold; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    void setTextColor(const Color3B& color) { textColor_ = Color4B(color, 255); }
    const Color4B& getTextColor() const { return textColor_; }
    // The width lines wrap at (0: no wrapping); the height is not used.
    void setTextAreaSize(const Size& size);
    void setTextAreaWidth(float width);
    float getTextAreaWidth() const { return style_.width; }
    void setTextHorizontalAlignment(TextAlign align);
    TextAlign getTextHorizontalAlignment() const { return style_.align; }
    const TextStyle& getStyle() const { return style_; }
    const TextLayout& getLayout() const { return layout_; }

    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override;

  protected:
    Text() = default;

  private:
    void relayout();

    std::string text_;
    std::string fontName_;
    TextStyle style_;
    Color4B textColor_ = Color4B::WHITE;
    TextLayout layout_;
};

}  // namespace engine::ui
