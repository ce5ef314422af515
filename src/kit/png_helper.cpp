#include "kit/png_helper.h"

#include <cstdio>
#include <unordered_map>
#include <utility>

#include "platform/base/log.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/image.h"
#include "platform/ui/draw/sprite.h"

namespace {
bool nearOne(float k) {
    return k >= 0.9f && k <= 1.1f;
}

// Pictures found, by resource directory, size asked for and name: the file and the size it
// has. Every row of a list asks for the same few pictures, and each look-up on disk costs a
// system call per size tried. Pictures are build outputs that do not change while the app
// runs; a missing one is looked up again each time (it is an error, and rare).
struct Found {
    std::string file;
    long size;
};

// The director's look-ups.
struct FoundPictures {
    std::unordered_map<std::string, Found> byKey;
};

std::unordered_map<std::string, Found>& found() {
    return Director::getInstance()->context<FoundPictures>().byKey;
}

std::string foundKey(long size, const std::string& name) {
    const std::string& dir = FileUtils::getResourceDir();
    std::string key;
    key.reserve(dir.size() + name.size() + 24);
    key.append(dir).append(1, '\0').append(std::to_string(size)).append(1, '\0').append(name);
    return key;
}
}  // namespace

std::string PngHelper::fileName(long size, const std::string& name) {
    scale = 1.0f;
    if (size == 0) {
        return name;
    }
    std::string key = foundKey(size, name);
    auto known = found().find(key);
    if (known != found().end()) {
        if (known->second.size < size) {
            scale = static_cast<float>(size) / static_cast<float>(known->second.size);
        }
        return known->second.file;
    }
    for (long s : {size, 64L, 32L}) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%ld", s);
        std::string file = buf + name;
        if (FileUtils::isFileExist(file)) {
            if (s < size) {
                scale = static_cast<float>(size) / static_cast<float>(s);
            }
            found().emplace(std::move(key), Found{file, s});
            return file;
        }
    }
    Log::error("picture %s is missing at %ld, 64 and 32 pixels", name.c_str(), size);
    return {};
}

void PngHelper::clearCache() {
    if (Director* director = Director::peek()) {
        director->context<FoundPictures>().byKey.clear();
    }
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
