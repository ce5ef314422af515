#pragma once
#include <memory>

#include "library/zub_files_layer.h"

// The issues on the phone: a tab of the main screen, filled anew from the register each time
// it is shown, with the folders down to the last opened issue unfolded.
class ZUBFilesLocal : public ZUBFilesLayer {
  public:
    // Shown while no issue is on the phone.
    static constexpr const char* kEmptyHint = "Номера загружаются на вкладке «На сайте».";
    static std::unique_ptr<ZUBFilesLocal> create() { return std::make_unique<ZUBFilesLocal>(); }
    void createControls() override;
    const char* typeName() const override { return "ZUBFilesLocal"; }
};
