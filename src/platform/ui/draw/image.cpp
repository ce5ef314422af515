/*
 * Holds pixel arrays that start as all zeros, and shares decoded files through a map keyed by full
 * path.
 */
#include "platform/ui/draw/image.h"

#include <map>

#include "platform/ui/core/file_utils.h"

namespace {
std::map<std::string, std::shared_ptr<Image>>& cache() {
    static std::map<std::string, std::shared_ptr<Image>> c;
    return c;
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
    // A failed decode is not kept, so the next load of that path tries again.
    if (img) {
        cache()[full] = img;
    }
    return img;
}

void Image::clearCache() {
    // Images still held elsewhere live on.
    cache().clear();
}
