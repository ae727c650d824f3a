#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A box that a tap turns on or off. The background covers the whole box; the cross is
// drawn centred at its own size, scaled as the background is, so a selection frame larger
// than the box shows around it. A tap flips the state and then tells the listener which
// state it is in; setSelected changes the state silently. Disabled, it takes no touches and
// shows its disabled images (no mark at all when it has no disabled cross).
class CheckBox : public Widget {
  public:
    enum class EventType { SELECTED, UNSELECTED };
    using Callback = std::function<void(Ref*, EventType)>;

    static RefPtr<CheckBox> create();
    static RefPtr<CheckBox> create(const std::string& background, const std::string& cross);

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled);
    // The content size follows the background unless it was fixed.
    void loadTextureBackGround(const std::string& file);
    void loadTextureBackGroundSelected(const std::string& file);  // while pressed
    void loadTextureFrontCross(const std::string& file);
    void loadTextureBackGroundDisabled(const std::string& file);
    void loadTextureFrontCrossDisabled(const std::string& file);
    const std::string& getBackgroundFile() const { return background_.file; }
    const std::string& getCrossFile() const { return cross_.file; }

    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override;

  protected:
    CheckBox() = default;
    bool init() override;
    void releaseUpEvent() override;

  private:
    struct Image {
        std::string file;
        RefPtr<Texture> texture;
    };
    void load(Image& image, const std::string& file);
    void drawCross(Canvas& canvas, Texture* cross, const AffineTransform& toWorld, float opacity);

    Image background_, backgroundSelected_, cross_, backgroundDisabled_, crossDisabled_;
    bool selected_ = false;
    Callback callback_;
};

}  // namespace engine::ui
