#pragma once
#include "platform/ui/core/ui_types.h"

// The colours of the modal message box; the app's screens hand in their theme's.
struct MessageBoxLook {
    Color4B dim{0, 0, 0, 128};  // over the window under the box
    Color4F panel{1, 1, 1, 1};
    Color4F frame{0.25f, 0.4f, 0.25f, 1};
    Color3B title{51, 102, 51};
    Color3B text{0, 0, 0};
    Color4F button{0.25f, 0.5f, 0.25f, 1};
    Color3B buttonText{255, 255, 255};
    bool operator==(const MessageBoxLook&) const = default;
};
