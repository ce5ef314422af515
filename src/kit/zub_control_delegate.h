#pragma once
#include <cstdint>

#include "platform/ui/widgets/edit_box.h"

// Receives the events of the form rows made by ZUBControlManager: edit boxes through the
// edit-box delegate, check boxes and choice groups through the two calls below.
class ZUBControlDelegate : public EditBoxDelegate {
  public:
    virtual void onCheckBox(int32_t /*tag*/, bool /*checked*/) {}
    virtual void onRadio(int32_t /*tag*/, int /*index*/) {}
};
