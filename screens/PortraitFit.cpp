/*
 * Computes one scale and one offset that centre portrait art on a wide design, and applies both to
 * a node.
 */
#include "screens/PortraitFit.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

float PortraitFit::scale(engine::Size design) {
    return design.width > design.height ? design.height / kPortrait.height : 1.0f;
}

engine::Vec2 PortraitFit::origin(engine::Size design) {
    if (design.width <= design.height) return {0, 0};
    // For 1920 x 1080 the scale is 1080 / 1280 = 0.84375, the art is 810 wide and x is (1920 -
    // 810) / 2 = 555.
    return {(design.width - kPortrait.width * scale(design)) / 2, 0};
}

void PortraitFit::fit(engine::Node* art) {
    if (!art) return;
    const engine::Size design = engine::Director::getInstance()->getDesignResolutionSize();
    // The shade inherits this scale, so its own stretch divides by k: 1920 / 0.84375 / 960 is
    // about 2.37.
    const float k = scale(design);
    art->setScale(k);
    art->setPosition(origin(design));
    // A dialog's shade dims the whole screen, not only the band its art covers.
    if (engine::Node* dim = engine::ui::seekWidgetByName(art, kShade))
        dim->setScaleX(design.width / k / kPortrait.width);
}
