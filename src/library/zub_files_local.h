#pragma once
#include <cstdint>
#include <memory>

#include "issue/solved_summary.h"
#include "library/zub_files_layer.h"

// The issues on the phone: a tab of the main screen, filled anew from the register each time
// it is shown, with the folders down to the last opened issue unfolded. Once the register
// changes (a download, say) its rows go, to be made again when it is next shown.
class ZUBFilesLocal : public ZUBFilesLayer {
  public:
    // Shown while no issue is on the phone.
    static constexpr const char* kEmptyHint = "Номера загружаются на вкладке «На сайте».";
    // After the name of a file that could not be read, on its row.
    static constexpr const char* kUnreadableNote = " не читается";
    ZUBFilesLocal(OpenGame& game, LibraryContext& library);
    static std::unique_ptr<ZUBFilesLocal> create(OpenGame& game, LibraryContext& library) {
        return std::make_unique<ZUBFilesLocal>(game, library);
    }
    void createControls() override;
    using ZUBFilesLayer::update;
    // Drops the rows when the register moved on since they were made.
    void update(float dt) override;
    // "решено 3 из 12" for an issue with solved pages.
    std::string rowNote(const ZUBFilesListItem& item) const override;
    const char* typeName() const override { return "ZUBFilesLocal"; }

  private:
    uint64_t builtFrom_ = 0;        // the register's version the rows were made from
    bool built_ = false;            // the rows were made from the register
    SolvedSummary::Counts solved_;  // read once each time the rows are made
};
