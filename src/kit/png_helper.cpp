#include "kit/png_helper.h"

#include <cstdio>

#include "platform/base/log.h"
#include "platform/ui/file_utils.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace {
bool nearOne(float k) {
    return k >= 0.9f && k <= 1.1f;
}
}  // namespace

std::string PngHelper::fileName(long size, const std::string& name) {
    scale = 1.0f;
    if (size == 0) {
        return name;
    }
    for (long s : {size, 64L, 32L}) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%ld", s);
        std::string file = buf + name;
        if (FileUtils::isFileExist(file)) {
            if (s < size) {
                scale = static_cast<float>(size) / static_cast<float>(s);
            }
            return file;
        }
    }
    Log::error("picture %s is missing at %ld, 64 and 32 pixels", name.c_str(), size);
    return {};
}

std::unique_ptr<Sprite> PngHelper::createSprite(long size, const std::string& name) {
    std::string file = fileName(size, name);
    if (file.empty()) {
        return nullptr;
    }
    auto s = Sprite::create(file);
    if (s && !nearOne(scale)) {
        s->setScale(scale);
    }
    return s;
}

std::unique_ptr<Scale9Sprite> PngHelper::createScale9Sprite(long size, const std::string& name) {
    std::string file = fileName(size, name);
    if (file.empty()) {
        return nullptr;
    }
    if (nearOne(scale)) {
        return Scale9Sprite::create(file);
    }
    // A smaller picture: stretched to the size asked for, corners and all.
    auto img = Image::load(file);
    if (!img) {
        return nullptr;
    }
    float w = static_cast<float>(img->width()), h = static_cast<float>(img->height());
    auto s = Scale9Sprite::createWithImage(img, Rect(0, 0, w, h));
    s->setCapInsets(Rect(w / 3, h / 3, w / 3, h / 3));
    s->setContentSize(Size(scale * w, scale * h));
    return s;
}
