/*
 * Loads PNG pictures through a cache held by the director and keyed by full path, so repeated
 * loads of one file share a single Image.
 */
#include "platform/ui/draw/image.h"

#include <map>

#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"

namespace {
// The director's pictures, by full path.
struct ImageCache {
    std::map<std::string, std::shared_ptr<Image>> byPath;
};

std::map<std::string, std::shared_ptr<Image>>& cache() {
    return Director::getInstance()->context<ImageCache>().byPath;
}
}  // namespace

Image::Image(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

std::shared_ptr<Image> Image::load(const std::string& path) {
    std::string full = FileUtils::fullPath(path);
    auto it = cache().find(full);
    if (it != cache().end()) {
        return it->second;
    }
    auto img = png_codec::decode(full);
    // A failed decode is not kept, so the next load of the path tries the file again.
    if (img) {
        cache()[full] = img;
    }
    return img;
}

// Drops only the cache's references; an image still held by a sprite lives on.
void Image::clearCache() {
    if (Director* director = Director::peek()) {
        director->context<ImageCache>().byPath.clear();
    }
}
