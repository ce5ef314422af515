#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "contest/zub_pages.h"
#include "kit/zub_control_delegate.h"
#include "platform/ui/core/ui_types.h"
#include "platform/ui/widgets/widget.h"

class DrawNode;
class JCData;

// One row of the page list: the page's progress picture in the left square, its number, size
// and author, its stars and colours, its answer box and contest cells. A tap opens the page.
class ZUBPages::ZUBPageNode : public Widget, public ZUBControlDelegate {
  public:
    int difficulty = 0;
    std::vector<Color4F> colors;   // the page's colours 1 to its colour count
    std::vector<int> pointStates;  // per contest cell: -1 not filled, else its colour

    static constexpr const char* kRefusalTitle = "Неверный ответ";
    static constexpr const char* kUnsendableAnswer =
        "В ответе есть знаки, которые нельзя отправить на сайт. Ответ не изменён.";

    explicit ZUBPageNode(OpenGame& game) : game_(game) {}
    static std::unique_ptr<ZUBPageNode> create(OpenGame& game) {
        return std::make_unique<ZUBPageNode>(game);
    }

    // Builds the row of page i of the open issue.
    void initPage(int i);
    // Draws the background, stars and colour squares.
    void background();

    // The answer box is left: the typed answer is checked and saved.
    void editBoxReturn(EditBox* box) override;

    // Layout unit of a button size: u = (S + 16) / 32.
    static int unit(int buttonSize) { return (buttonSize + 16) / 32; }

    DrawNode* getBackgroundNode() const { return back_; }
    DrawNode* getPictureNode() const { return picture_; }
    EditBox* getAnswerBox() const { return answerBox_; }

    const char* typeName() const override { return "ZUBPageNode"; }

  private:
    void addPicture(const JCData& page, int u, float b, int buttonSize);
    // The mark and the time of a solved page.
    void addSolvedMark(int i, int64_t millis, float w, float b);
    void open();

    OpenGame& game_;
    DrawNode* back_ = nullptr;
    DrawNode* picture_ = nullptr;
    EditBox* answerBox_ = nullptr;
    int index_ = -1;
};
