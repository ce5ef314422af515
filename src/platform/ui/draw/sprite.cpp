/*
 * Draws regions of shared images, either as one stretched piece or as a nine-part grid. Both node
 * types cut the requested region to the image and take its size as their first content size. A
 * later change of content size stretches the picture, because drawing maps the region onto the
 * current size. The create functions return null instead of a node when there is no image.
 */
#include "platform/ui/draw/sprite.h"

#include <algorithm>

#include "platform/base/json_writer.h"
#include "platform/ui/draw/draw_target.h"

namespace {
// Keeps source rectangles inside the picture: on a 64 x 64 image, a region at x = 50 that is 32
// wide is cut to 14.
Rect clampRegion(const Image& img, Rect r) {
    Rect whole(0, 0, static_cast<float>(img.width()), static_cast<float>(img.height()));
    return r.intersection(whole);
}
}  // namespace

Sprite::Sprite(std::shared_ptr<Image> image, Rect region) : image_(std::move(image)) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTextureRect(region);
}

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto img = Image::load(file);
    if (!img) {
        return nullptr;
    }
    auto s = createWithImage(img);
    // Set only on this path, so describe() names a file only for sprites created from one.
    s->file_ = file;
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithImage(std::shared_ptr<Image> image) {
    if (!image) {
        return nullptr;
    }
    // Measured before the call below moves the image pointer away.
    Rect whole(0, 0, static_cast<float>(image->width()), static_cast<float>(image->height()));
    return std::make_unique<Sprite>(std::move(image), whole);
}

void Sprite::setTextureRect(Rect region) {
    region_ = image_ ? clampRegion(*image_, region) : Rect();
    // Replaces any content size set earlier, so a sprite that was stretched returns to the pixel
    // size of its new region.
    setContentSize(region_.size);
    invalidate();
}

void Sprite::draw(DrawTarget& t) {
    if (!image_ || region_.empty()) {
        return;
    }
    const Size& cs = getContentSize();
    t.image(*image_, region_, Rect(0, 0, cs.width, cs.height), getColor());
}

Rect Sprite::contentBounds() const {
    const Size& cs = getContentSize();
    return {0, 0, cs.width, cs.height};
}

void Sprite::describe(JsonWriter& out) const {
    if (!file_.empty()) {
        out.field("file", file_);
    }
}

Scale9Sprite::Scale9Sprite(std::shared_ptr<Image> image, Rect region) : image_(std::move(image)) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    region_ = image_ ? clampRegion(*image_, region) : Rect();
    // Relative to the region, not the image: a 30 x 30 region gets a middle part at (10, 10) of 10
    // x 10.
    insets_ = Rect(region_.size.width / 3, region_.size.height / 3, region_.size.width / 3,
                   region_.size.height / 3);
    setContentSize(region_.size);
}

std::unique_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file) {
    auto img = Image::load(file);
    if (!img) {
        return nullptr;
    }
    Rect whole(0, 0, static_cast<float>(img->width()), static_cast<float>(img->height()));
    return std::make_unique<Scale9Sprite>(std::move(img), whole);
}

std::unique_ptr<Scale9Sprite> Scale9Sprite::createWithImage(std::shared_ptr<Image> image,
                                                            Rect region) {
    if (!image) {
        return nullptr;
    }
    return std::make_unique<Scale9Sprite>(std::move(image), region);
}

void Scale9Sprite::setCapInsets(Rect insets) {
    // Zero insets mean the default middle third.
    if (insets.empty()) {
        insets = Rect(region_.size.width / 3, region_.size.height / 3, region_.size.width / 3,
                      region_.size.height / 3);
    }
    // Cutting the insets to the region keeps the column and row edges in draw() in rising order,
    // so no source piece has a negative size. The content size does not change here, hence the
    // explicit invalidate.
    insets_ = insets.intersection(Rect(0, 0, region_.size.width, region_.size.height));
    invalidate();
}

Rect Scale9Sprite::contentBounds() const {
    const Size& cs = getContentSize();
    return {0, 0, cs.width, cs.height};
}

void Scale9Sprite::draw(DrawTarget& t) {
    if (!image_ || region_.empty()) {
        return;
    }
    const Size& cs = getContentSize();
    // Source columns and rows (pixels from the region's top-left).
    float sx[4] = {0, insets_.minX(), insets_.maxX(), region_.size.width};
    float sy[4] = {0, insets_.minY(), insets_.maxY(), region_.size.height};
    // Border thicknesses on the four sides, in source pixels; they are also the drawn sizes unless
    // the node is too small.
    float left = sx[1], right = sx[3] - sx[2], top = sy[1], bottom = sy[3] - sy[2];
    // Corners shrink together when the node is smaller than they are.
    float kx = left + right > cs.width && left + right > 0 ? cs.width / (left + right) : 1;
    // Each axis shrinks by its own factor. With borders of 10 and 10 in a node 10 wide, kx is 0.5,
    // both borders become 5 wide and the middle column gets no width.
    float ky = top + bottom > cs.height && top + bottom > 0 ? cs.height / (top + bottom) : 1;
    // With the same borders in a node 100 wide, the edges are 0, 10, 90 and 100, so only the
    // middle column stretches.
    float dx[4] = {0, left * kx, cs.width - right * kx, cs.width};
    // Node space has y up: the region's top row is drawn at the node's top.
    float dy[4] = {cs.height, cs.height - top * ky, bottom * ky, 0};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            Rect src(region_.minX() + sx[c], region_.minY() + sy[r], sx[c + 1] - sx[c],
                     sy[r + 1] - sy[r]);
            // dy falls as r grows, so the lower edge of a row is dy[r + 1]. With a height of 50
            // and a top border of 10, row 0 starts at y = 40 and is 10 high.
            Rect dst(dx[c], dy[r + 1], dx[c + 1] - dx[c], dy[r] - dy[r + 1]);
            // Pieces without area are skipped, such as the border cells when an inset touches the
            // region's edge, or a middle squeezed to nothing.
            if (!src.empty() && !dst.empty()) {
                t.image(*image_, src, dst, getColor());
            }
        }
    }
}
