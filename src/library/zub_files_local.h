#pragma once
#include <memory>

#include "library/zub_files_layer.h"

// The issues on the phone: a tab of the main screen, filled anew from the register each time
// it is shown, with the folders down to the last opened issue unfolded.
class ZUBFilesLocal : public ZUBFilesLayer {
  public:
    static std::unique_ptr<ZUBFilesLocal> create() { return std::make_unique<ZUBFilesLocal>(); }
    void createControls() override;
    const char* typeName() const override { return "ZUBFilesLocal"; }
};
