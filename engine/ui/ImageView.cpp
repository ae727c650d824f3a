/*
 * Keeps a texture and the part of it to show, hands that part's size to adaptContentSize whenever
 * either is set, and draws nothing without a texture or with an empty box.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

RefPtr<ImageView> ImageView::create() {
    RefPtr<ImageView> view(new ImageView());
    return view->init() ? view : nullptr;
}

RefPtr<ImageView> ImageView::create(const std::string& file) {
    RefPtr<ImageView> view = create();
    if (view) view->loadTexture(file);
    return view;
}

void ImageView::loadTexture(const std::string& file) {
    file_ = file;
    texture_ = loadImage(file);
    // A failed load gives a zero size and an empty rectangle but keeps the file name; an earlier
    // rectangle is replaced either way.
    Size size = texture_ ? texture_->getContentSize() : Size();
    rect_ = Rect(0, 0, size.width, size.height);
    adaptContentSize(size);
}

void ImageView::setTextureRect(const Rect& rectInPoints) {
    rect_ = rectInPoints;
    adaptContentSize(rectInPoints.size);
}

void ImageView::draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) {
    const Size& size = getContentSize();
    if (!texture_ || size.width <= 0 || size.height <= 0) return;
    canvas.drawTexture(texture_, rect_, size, toWorld, opacity, getColor());
}

}  // namespace engine::ui
