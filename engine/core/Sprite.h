#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Texture.h"

namespace engine {

// A textured rectangle. The texture rectangle is in points with the image's top-left
// origin; the content size follows it.
class Sprite : public Node {
  public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rectInPoints);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rectInPoints);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rectInPoints);
    virtual bool initWithTexture(Texture* texture, const Rect& rectInPoints);

    // The whole image. A missing file leaves the sprite blank with content size 0.
    virtual void setTexture(const std::string& file);
    virtual void setTexture(Texture* texture);
    virtual void setTextureRect(const Rect& rectInPoints);
    Texture* getTexture() const { return texture_; }
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }

    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override;

  protected:
    Sprite();
    ~Sprite() override;

  private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flippedX_ = false;
};

}  // namespace engine
