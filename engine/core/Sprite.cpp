/*
 * Draws a rectangle of a texture as a scene node. The factories allocate a sprite and run one of
 * the init methods, returning null if that fails; images given by file name come from the
 * director's texture cache. Each way of setting the image ends in setTextureRect, which keeps the
 * content size equal to the rectangle's size, and draw hands both to the canvas.
 */
#include "engine/core/Sprite.h"

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}
Sprite::~Sprite() = default;

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> sprite(new Sprite());
    return sprite->init() ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Sprite> sprite(new Sprite());
    return sprite->initWithFile(file) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rectInPoints) {
    RefPtr<Sprite> sprite(new Sprite());
    return sprite->initWithFile(file, rectInPoints) ? sprite : nullptr;
}

// A null texture gives an empty rectangle and so a blank sprite, not a null result.
RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    Rect rect(Vec2(), texture ? texture->getContentSize() : Size());
    return createWithTexture(texture, rect);
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rectInPoints) {
    RefPtr<Sprite> sprite(new Sprite());
    return sprite->initWithTexture(texture, rectInPoints) ? sprite : nullptr;
}

bool Sprite::init() {
    return Node::init();
}

// A missing image still makes a sprite (it draws nothing), so a screen with a lost
// resource keeps working.
bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

// The rectangle is kept even when the image is missing: such a sprite draws nothing but still has
// the requested size.
bool Sprite::initWithFile(const std::string& file, const Rect& rectInPoints) {
    if (!init()) return false;
    texture_ = Director::getInstance()->getTextureCache()->addImage(file);
    setTextureRect(rectInPoints);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rectInPoints) {
    if (!init()) return false;
    texture_ = texture;
    setTextureRect(rectInPoints);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    setTexture(Director::getInstance()->getTextureCache()->addImage(file));
}

// Goes back to the whole image, so a caller that wants only part of the new texture must call
// setTextureRect afterwards.
void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setTextureRect(Rect(Vec2(), texture ? texture->getContentSize() : Size()));
}

void Sprite::setTextureRect(const Rect& rectInPoints) {
    textureRect_ = rectInPoints;
    setContentSize(rectInPoints.size);
}

void Sprite::draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) {
    if (!texture_) return;
    AffineTransform t = toWorld;
    if (flippedX_) {
        // Mirror about the middle of the content.
        AffineTransform flip{-1, 0, 0, 1, getContentSize().width, 0};
        // The flip comes first, in the sprite's own space: at width 100, x = 10 becomes -10 + 100
        // = 90, and toWorld then places the result.
        t = flip.then(toWorld);
    }
    canvas.drawTexture(texture_, textureRect_, getContentSize(), t, opacity, getColor());
}

}  // namespace engine
