#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A decoded picture: premultiplied 32-bit ARGB pixels, row by row from the top. Loaded images
// are cached by path in the director and shared by every sprite that shows them.
class Image {
  public:
    Image(int width, int height);

    // The image at `path` (absolute, or relative to the resource directory), or null when the
    // file is missing or not a readable PNG.
    static std::shared_ptr<Image> load(const std::string& path);
    // Forgets the director's loaded images (none are kept without a director).
    static void clearCache();

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    uint32_t* pixels() { return pixels_.data(); }
    const uint32_t* pixels() const { return pixels_.data(); }

    // Slot for the renderer's own form of the image (kept as long as the image).
    mutable std::shared_ptr<void> backendCache;

  private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

// PNG decoding and encoding, implemented by the renderer's library.
namespace png_codec {
std::shared_ptr<Image> decode(const std::string& path);
bool encode(const Image& image, const std::string& path);
}  // namespace png_codec
