#pragma once
#include <memory>

#include "kit/standard_dialog.h"
#include "platform/ui/core/node.h"

class JCData;
class JCOptions;

// The first time a page with clue lines given in any order or with hidden lengths is opened,
// the dialog explains those marks; the setting "MarksLegendShown" keeps it from showing again.
// The node goes on the puzzle screen's scene and looks once, at its first frame there.
class ClueLegend : public Node, public StandardDialogMaster {
  public:
    static constexpr int kDialogKind = 26;
    static constexpr const char* kText =
        "На чёрно-белой странице числа на чёрных клетках идут в любом порядке.\n"
        "Звёздочка * — длина блока не указана.";
    static constexpr const char* kButton = "Понятно";

    // Asks and records in `options` whether the legend was shown.
    ClueLegend(const JCData& page, JCOptions& options);
    static std::unique_ptr<ClueLegend> create(const JCData& page, JCOptions& options) {
        return std::make_unique<ClueLegend>(page, options);
    }

    // The page has a clue line in any order, or a block of hidden length.
    static bool hasMarks(const JCData& page);

    void update(float dt) override;
    void catchDialogResult(int kind, int button) override;
    const char* typeName() const override { return "ClueLegend"; }

  private:
    const JCData& page_;
    JCOptions& options_;
};
