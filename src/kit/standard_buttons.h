#pragma once
#include <memory>
#include <string>

#include "platform/ui/core/ui_types.h"

class Button;
class TabHeader;

// The app's titled buttons and tab headers, made from its pictures.
class StandardButtons {
  public:
    StandardButtons() = delete;

    // A stretched button on "_<name>.png" (pressed: "_<name>_<suffix>.png", or the same
    // picture when `suffix` is empty) of `size`; a width of 0 makes it as wide as its title
    // plus twice its height, with a white title on the right. The title is three quarters
    // of the height high when `big`, three eighths otherwise. The plain "gbutton" takes the
    // `dark` theme's look. Null when a picture is missing.
    static std::unique_ptr<Button> create(const std::string& title, bool big, Size size,
                                          const std::string& name, const std::string& suffix,
                                          bool dark);
    // A tab header on "_back.png" ("_back_h.png" while selected) for headers `size` high, in
    // the light or the `dark` theme's look.
    static std::unique_ptr<TabHeader> createTabHeader(const std::string& title, long size, bool big,
                                                      bool dark);
    // create() remembers the widths of the titles it fitted (the lists make the same rows
    // again at every fold and unfold) as long as the director lives; this forgets them.
    static void clearCache();
};
