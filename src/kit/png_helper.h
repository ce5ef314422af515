#pragma once
#include <memory>
#include <string>

#include "platform/ui/draw/sprite.h"

// Pictures by pixel size: "<size>_<name>" is looked up at the size asked for, then at 64, then
// at 32 pixels; `scale` tells how much the picture found must be enlarged to reach the size
// asked for (1 when it has that size or is larger).
class PngHelper {
  public:
    float scale = 1.0f;

    // The file to load for `name` ("_undo.png") at `size` pixels; `name` itself for size 0;
    // empty (and a line in the log) when no size of the picture exists.
    std::string fileName(long size, const std::string& name);
    // The picture enlarged by `scale`; null when it is missing.
    std::unique_ptr<Sprite> createSprite(long size, const std::string& name);
    // A stretchable picture as large as the size asked for; null when it is missing.
    std::unique_ptr<Scale9Sprite> createScale9Sprite(long size, const std::string& name);

    // fileName() remembers what it found, by resource directory, size and name, as long as the
    // director lives (pictures do not change while the app runs); this forgets it all.
    static void clearCache();
};
