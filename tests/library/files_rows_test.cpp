// The rows of an issue list after each rebuild: one per visible tree node, in tree order,
// stacked from the top of the list without gaps, whatever was shown before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/screen_fixture.h"
#include "library/zub_files_local.h"
#include "library/zz_number_base.h"
#include "platform/ui/widgets/button.h"

namespace {

class FilesRowsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
        auto layer = ZUBFilesLocal::create(game(), library());
        layer->setContentSize(Size(480, 400));
        layer->setPosition(0, 0);
        list = scene->addChild(std::move(layer));
        for (uint64_t s = 1; s <= 4; ++s) {
            for (uint64_t i = 1; i <= 5; ++i) {
                list->getRoot().appendLeaf("Серия " + std::to_string(s), "01.02.12",
                                           {i, s, s * 100 + i});
            }
        }
        list->optimizeTree();
    }

    // The titles of the rows, top to bottom.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (Widget* row : list->getItems()) {
            const Button* b = findButton(row);
            out.push_back(b ? b->getTitleText() : "?");
        }
        return out;
    }
    static const Button* findButton(const Node* n) {
        if (const auto* b = dynamic_cast<const Button*>(n)) {
            return b;
        }
        for (const auto& c : n->getChildren()) {
            if (const Button* b = findButton(c.get())) {
                return b;
            }
        }
        return nullptr;
    }
    // The titles the tree shows, in its order.
    std::vector<std::string> expected() const {
        std::vector<std::string> out;
        for (const ZUBFilesListItem& s : list->getRoot().children) {
            out.push_back(" " + s.title);
            if (s.expanded) {
                for (const ZUBFilesListItem& i : s.children) {
                    out.push_back(" " + i.title);
                }
            }
        }
        return out;
    }
    // Every row sits right under the one before it, the first at the top of the content.
    void expectStacked() const {
        const auto& rows = list->getItems();
        const float inner = list->getInnerContainerSize().height;
        float expectedHeight = 0;
        for (Widget* row : rows) {
            expectedHeight += row->getContentSize().height;
        }
        EXPECT_FLOAT_EQ(inner, std::max(expectedHeight, list->getContentSize().height));
        float top = inner;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Rect box = rows[i]->getBoundingBox();
            EXPECT_FLOAT_EQ(box.maxY(), top) << "row " << i;
            EXPECT_FLOAT_EQ(box.size.height, 36) << "row " << i;  // 32 and 2 each side
            top = box.minY();
        }
    }

    ZUBFilesLocal* list = nullptr;
};

TEST_F(FilesRowsTest, RowsFollowTheTreeAfterEachRebuild) {
    list->updateTree();
    EXPECT_EQ(titles(), expected());
    expectStacked();

    for (size_t s : {2u, 0u, 3u}) {
        list->getRoot().children[s].toggle();
        list->updateTree();
        EXPECT_EQ(titles(), expected());
        expectStacked();
    }
    ASSERT_EQ(list->getItems().size(), 4u + 15u);

    list->getRoot().children[0].toggle();
    list->updateTree();
    EXPECT_EQ(list->getItems().size(), 4u + 10u);
    EXPECT_EQ(titles(), expected());
    expectStacked();
}

TEST_F(FilesRowsTest, AnEmptiedTreeLeavesNoRows) {
    for (ZUBFilesListItem& s : list->getRoot().children) {
        s.toggle();
    }
    list->updateTree();
    ASSERT_EQ(list->getItems().size(), 24u);
    list->jumpToBottom();
    list->clearTree();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_TRUE(list->getInnerContainer()->getChildren().empty());
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, list->getContentSize().height);
    list->updateTree();
    EXPECT_TRUE(list->getItems().empty());
}

// A row made again still answers its touch: a tap on a folded series unfolds it.
TEST_F(FilesRowsTest, RebuiltRowsStillFoldAndUnfold) {
    list->updateTree();
    list->updateTree();
    const Vec2 first = list->getItems()[0]->convertToWorldSpace(Vec2(20, 18));
    tap(first);
    EXPECT_TRUE(list->getRoot().children[0].expanded);
    EXPECT_EQ(titles(), expected());
    expectStacked();
}

}  // namespace
