#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A pressable picture with an optional title. It shows the pressed image while held (the
// normal one when it has none), zoomed by 1 + zoom scale unless the pressed action is off,
// and the disabled image (or the normal one dimmed) while disabled. Touch-enabled from the
// start.
class Button : public Widget {
  public:
    static RefPtr<Button> create();
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "");

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    // The content size follows the normal image unless it was fixed.
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return normal_.file; }
    const std::string& getPressedFile() const { return pressed_.file; }
    const std::string& getDisabledFile() const { return disabled_.file; }

    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }
    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }

    void setTitleText(const std::string& text) { title_->setString(text); }
    const std::string& getTitleText() const { return title_->getString(); }
    void setTitleFontSize(float size) { title_->setFontSize(size); }
    float getTitleFontSize() const { return title_->getFontSize(); }
    void setTitleColor(const Color3B& color) { title_->setTextColor(color); }
    Color3B getTitleColor() const;
    // The label drawn centred on the button; it is not a child, so it never takes touches
    // or turns up in name searches.
    Text* getTitleRenderer() const { return title_; }

    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override;

  protected:
    Button();
    bool init() override;

  private:
    struct Image {
        std::string file;
        RefPtr<Texture> texture;
    };
    void load(Image& image, const std::string& file);

    Image normal_, pressed_, disabled_;
    RefPtr<Text> title_;
    float zoomScale_ = 0.1f;
    bool pressedAction_ = true;
};

}  // namespace engine::ui
