#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "contest/contest_sender.h"
#include "contest/zub_page_node.h"
#include "contest/zub_pages.h"
#include "contest_fixture.h"
#include "issue/jc_number.h"
#include "kit/standard_buttons.h"
#include "platform/base/log.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/edit_box.h"
#include "platform/ui/widgets/tab_control.h"
#include "settings/jc_options.h"
#include "support/golden.h"

namespace {

using contest_test::ContestTest;
using contest_test::XmlPage;

// Every label text below a node, in tree order.
void collectTexts(const Node* n, std::vector<std::string>& out) {
    // A label's own children are visited too, so the walk does not stop at the first text on a
    // branch.
    if (auto* l = dynamic_cast<const Label*>(n)) {
        out.push_back(l->getString());
    }
    for (const auto& c : n->getChildren()) {
        collectTexts(c.get(), out);
    }
}

// Compares the kind exactly: SolidRect and Rect are counted apart, so a test can check both for
// the same square.
size_t countShapes(const DrawNode* d, DrawNode::Kind kind) {
    return static_cast<size_t>(std::count_if(d->shapes().begin(), d->shapes().end(),
                                             [kind](const auto& s) { return s.kind == kind; }));
}

class ZUBPagesTest : public ContestTest {
  protected:
    // The page list as the main screen holds it: the first tab of a tab control of four.
    ZUBPages* showList(Size window = Size(480, 800)) {
        director->setWinSizeInPixels(window);
        auto tabs = TabControl::create();
        tabs->setContentSize(window);
        const float b = static_cast<float>(JCOptions::instance().get(OptionKeys::kButtonSize));
        for (int i = 0; i < 4; ++i) {
            auto container = Layout::create();
            if (i == 0) {
                auto list = ZUBPages::create(game(), sender);
                list->setTag(2000);
                list->setContentSize(Size(window.width, window.height - b));
                list->setGravity(ListView::Gravity::Left);
                list->setTouchEnabled(true);
                list->setSwallowTouches(false);
                pages = container->addChild(std::move(list));
            }
            tabs->insertTab(
                i, StandardButtons::createTabHeader("t", static_cast<long>(b), false, false),
                std::move(container));
        }
        tabs->setPosition(window.width / 2, window.height / 2);
        this->tabs = scene->addChild(std::move(tabs));
        this->tabs->setSelectTab(0);
        pages->createControls();
        director->step(0);
        return pages;
    }
    void openPages(const std::vector<XmlPage>& list) {
        writeFile("pages.xml", contest_test::pagesXml(list));
        openIssue("7-1-16.znum", "pages.xml");
    }
    // Types `text` into the answer box of page i and leaves the box with the return key.
    void answer(int i, const std::string& text) {
        EditBox* box = pages->getRow(i)->getAnswerBox();
        ASSERT_NE(box, nullptr);
        box->setText("");
        box->openKeyboard();
        director->insertText(text);
        director->enterPressed();
    }
    void tapRow(int i) {
        ZUBPages::ZUBPageNode* row = pages->getRow(i);
        ASSERT_NE(row, nullptr);
        const Size& s = row->getContentSize();
        tap(row->convertToWorldSpace(Vec2(s.width * 0.9f, s.height / 2)));
    }

    // Null until the first showList.
    ZUBPages* pages = nullptr;
    TabControl* tabs = nullptr;
};

// The usual contest page of these tests. Its name serves as the answer template, two signs, a
// hyphen and two signs, so "АБ-ВГ" fits it. The size and grid stay at the XmlPage defaults, 2 x 2.
XmlPage contestPage() {
    XmlPage p;
    p.name = "ЂЂ-ЂЂ";
    p.konkurs = 1;
    p.ciphers = "00000100";
    return p;
}

TEST_F(ZUBPagesTest, NoIssueShowsNothingNotEvenTheButton) {
    showList();
    EXPECT_TRUE(pages->getItems().empty());
}

TEST_F(ZUBPagesTest, OneRowPerPageThenTheSendButton) {
    XmlPage a = contestPage();
    a.author = "Пётр Петров";
    a.width = 3;
    a.height = 2;
    a.grid = "101010";
    XmlPage b;
    b.name = "Кот";
    openPages({a, b});
    // Set before showList so the geometry below is fixed: at 64 a row is 116 * 2 = 232 high and
    // the send button is 64 high.
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
    showList();
    // Two page rows and the item with the send button.
    ASSERT_EQ(pages->getItems().size(), 3u);
    for (int i = 0; i < 2; ++i) {
        ZUBPages::ZUBPageNode* row = pages->getRow(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->getTag(), 5000 + i);
        EXPECT_EQ(row->getContentSize(), Size(480, 232));
        ASSERT_NE(row->getAnswerBox(), nullptr);
        EXPECT_EQ(row->getAnswerBox()->getTag(), 6000 + i);
    }
    std::vector<std::string> texts;
    collectTexts(pages->getRow(0), texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "№ 1. 3 x 2"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Пётр Петров"), texts.end());
    // Type 1: five contest cells numbered 1 to 5 beside the box.
    for (const char* digit : {"1", "2", "3", "4", "5"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), digit), texts.end()) << digit;
    }
    EditBox* box = pages->getRow(0)->getAnswerBox();
    // A question mark stands for each Ђ of the template, and the hyphen stays. The backslash keeps
    // the compiler from reading two question marks and a hyphen as the trigraph for a tilde.
    EXPECT_EQ(box->getPlaceHolder(), "?\?-??");
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(box->getMaxLength(), 5);
    EXPECT_EQ(box->getInputFlag(), EditBox::InputFlag::InitialCapsAllCharacters);
    // A character takes a tenth of the row height, 232 / 10 = 23.2, so five characters, hyphen
    // included, make the box 116 wide.
    EXPECT_FLOAT_EQ(box->getContentSize().width, 23.2f * 5);
    EXPECT_FLOAT_EQ(box->getContentSize().height, 23.2f * 1.5f);
    // The answer boxes of all rows start at the same x: the edge of the picture square.
    EXPECT_FLOAT_EQ(box->convertToWorldSpace(Vec2(0, 0)).x,
                    pages->getRow(1)->getAnswerBox()->convertToWorldSpace(Vec2(0, 0)).x);
    EXPECT_FLOAT_EQ(box->convertToWorldSpace(Vec2(0, 0)).x, 232);

    Widget* last = pages->getItems().back();
    ASSERT_EQ(last->getChildrenCount(), 1u);
    // The button is the single child of the last list item, so the cast is made on that child and
    // not on the item.
    auto* button = dynamic_cast<Button*>(last->getChildren().front().get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "Отправить заявку на конкурс");
    EXPECT_EQ(button->getContentSize(), Size(480, 64));
}

// Stars and colour squares of the background, by difficulty and colours.
TEST_F(ZUBPagesTest, StarsAndColourSquaresTable) {
    // The first colour is the background and gets no square: five colours give four squares. With
    // just one colour besides the background none is drawn, so {"15724527", "0"} gives 0 and not
    // 1.
    struct Case {
        int difficulty;
        std::vector<std::string> colors;
        size_t squares;
    };
    const Case cases[] = {
        {3, {"15724527", "255", "65280", "16711680", "65535"}, 4},
        {3, {"15724527", "0"}, 0},  // black and white: no square
        {0, {"15724527", "255", "65280"}, 2},
        {5, {"15724527", "0"}, 0},
    };
    std::vector<XmlPage> list;
    for (const Case& c : cases) {
        XmlPage p;
        p.difficulty = c.difficulty;
        p.colors = c.colors;
        list.push_back(p);
    }
    openPages(list);
    showList();
    for (size_t i = 0; i < std::size(cases); ++i) {
        ZUBPages::ZUBPageNode* row = pages->getRow(static_cast<int>(i));
        ASSERT_NE(row, nullptr);
        const DrawNode* back = row->getBackgroundNode();
        EXPECT_EQ(row->difficulty, cases[i].difficulty);
        // The row keeps the colours without the background, also for a black and white page, where
        // one colour remains although no square is shown.
        EXPECT_EQ(row->colors.size(), cases[i].colors.size() - 1);
        // Each star is its light shadow and the white star itself.
        EXPECT_EQ(countShapes(back, DrawNode::Kind::SolidPoly),
                  2 * static_cast<size_t>(cases[i].difficulty))
            << i;
        // The row's own fill, then one filled square per colour.
        EXPECT_EQ(countShapes(back, DrawNode::Kind::SolidRect), 1 + cases[i].squares) << i;
        EXPECT_EQ(countShapes(back, DrawNode::Kind::Rect), 1 + cases[i].squares) << i;
    }
    // The first colour square follows the stars: x = B + (difficulty + 1) * d.
    const DrawNode* back = pages->getRow(0)->getBackgroundNode();
    // With b = 232 the step d is 32. Difficulty 3 puts the first square at 232 + 4 * 32 = 360 and
    // the fourth at 232 + 7 * 32 = 456.
    const float b = 116.f * 2, d = 16 * b / 116;
    std::vector<float> xs;
    for (const auto& s : back->shapes()) {
        if (s.kind == DrawNode::Kind::SolidRect) {
            xs.push_back(s.a.x);
        }
    }
    // Entry 0 is the row's own fill, so the colour squares are entries 1 to 4.
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_FLOAT_EQ(xs[1], b + 4 * d);
    EXPECT_FLOAT_EQ(xs[4], b + 7 * d);
}

// The progress picture: one square per filled cell from "ButtonSize" 48 up, a dot below.
TEST_F(ZUBPagesTest, PictureSquaresOrDotsByButtonSize) {
    // The u column is the side of a picture cell in pixels before scaling. It also sets the row
    // height, 116 * u, so rows are 232 high from 48 up and 116 below. The sizes 48 and 47 pin both
    // sides of the limit.
    struct Case {
        int buttonSize;
        int u;
        DrawNode::Kind kind;
    };
    const Case cases[] = {{64, 2, DrawNode::Kind::SolidRect},
                          {48, 2, DrawNode::Kind::SolidRect},
                          {47, 1, DrawNode::Kind::Dot},
                          {40, 1, DrawNode::Kind::Dot},
                          {32, 1, DrawNode::Kind::Dot}};
    XmlPage p;
    p.width = 4;
    p.height = 3;
    p.grid = "111100000000";
    openPages({p});
    JCData& page = issue().pages[0];
    // Opposite corners are filled, so a picture flipped or mirrored would put the shapes in the
    // wrong places.
    page.setFieldSingle(0, 0, 1);
    page.setFieldSingle(3, 2, 1);
    page.setFieldSingle(1, 1, -1);  // a cross is not drawn
    page.commit();
    issue().saveSol();
    for (const Case& c : cases) {
        JCOptions::instance().setInt(OptionKeys::kButtonSize, c.buttonSize);
        // The size is read when a list is built, so every case needs a new one. The old list goes
        // first, and a frame passes before the next is added.
        scene->removeAllChildren();
        director->step(0);
        showList();
        const DrawNode* picture = pages->getRow(0)->getPictureNode();
        ASSERT_NE(picture, nullptr);
        const float u = static_cast<float>(c.u), b = 116 * u;
        // The white ground, then the two filled cells.
        ASSERT_EQ(picture->shapes().size(), 3u) << c.buttonSize;
        EXPECT_EQ(picture->shapes()[0].kind, DrawNode::Kind::SolidRect);
        EXPECT_EQ(picture->shapes()[0].b, Vec2(4 * u, 3 * u));
        EXPECT_EQ(picture->shapes()[1].kind, c.kind) << c.buttonSize;
        EXPECT_EQ(picture->shapes()[2].kind, c.kind) << c.buttonSize;
        // Cell (0, 0) is at the top left, cell (3, 2) at the bottom right; a square from its
        // top-left corner, a dot in its middle.
        if (c.kind == DrawNode::Kind::SolidRect) {
            // The y axis points up while field rows count down: row 0 of three lies between y = 2u
            // and y = 3u, and row 2 between 0 and u.
            EXPECT_EQ(picture->shapes()[1].a, Vec2(0, 3 * u)) << c.buttonSize;
            EXPECT_EQ(picture->shapes()[1].b, Vec2(u, 2 * u)) << c.buttonSize;
            EXPECT_EQ(picture->shapes()[2].a, Vec2(3 * u, 1 * u)) << c.buttonSize;
        } else {
            EXPECT_EQ(picture->shapes()[1].a, Vec2(u / 2, 2.5f * u)) << c.buttonSize;
            EXPECT_EQ(picture->shapes()[2].a, Vec2(3.5f * u, u / 2)) << c.buttonSize;
        }
        // Drawn in cells of u pixels, enlarged by a whole factor to fill the square.
        const float k = std::floor(b * 0.875f / (4 * u));
        // For u = 2 this is 232 * 0.875 = 203, and 203 / 8 = 25.4, cut to 25. The picture is then
        // 200 x 150, centred at (16, 41). For u = 1 the factor is again 25, and the centred corner
        // is (8, 20.5).
        EXPECT_FLOAT_EQ(picture->getScale(), k) << c.buttonSize;
        EXPECT_EQ(picture->getPosition(), Vec2((b - 4 * u * k) / 2, (b - 3 * u * k) / 2));
        EXPECT_EQ(pages->getRow(0)->getContentSize().height, b);
    }
}

TEST_F(ZUBPagesTest, ContestCellsShowTheirStateAndLetters) {
    XmlPage p;
    p.name = "ЂЂЂЂ";
    p.konkurs = 2;
    p.ciphers = "0000010000010101";
    p.letters = "АБВГ";
    p.colors = {"15724527", "255", "65280"};
    p.grid = "1221";
    openPages({p});
    JCData& page = issue().pages[0];
    // One contest cell gets colour 2 and another a cross; the other two are left untouched.
    page.setFieldSingle(1, 0, 2);
    page.setFieldSingle(0, 1, -1);
    page.commit();
    showList();
    ZUBPages::ZUBPageNode* row = pages->getRow(0);
    // The states follow the order of the contest cells. A cross and an untouched cell both give
    // -1, so the coloured cell is the one that stands out.
    EXPECT_EQ(row->pointStates, (std::vector<int>{-1, 2, -1, -1}));
    std::vector<std::string> texts;
    collectTexts(row, texts);
    for (const char* letter : {"А", "Б", "В", "Г"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), letter), texts.end()) << letter;
    }
}

TEST_F(ZUBPagesTest, AnswersAreCheckedAndSavedAtOnce) {
    openPages({contestPage(), contestPage(), contestPage()});
    showList();
    const std::string solution = issue().solutionPath;

    // Typed in small letters on purpose: the box, the page record and the file must all hold
    // capitals.
    answer(0, "аб-вг");
    EXPECT_EQ(pages->getRow(0)->getAnswerBox()->getText(), "АБ-ВГ");
    EXPECT_EQ(issue().pages[0].answer, "АБ-ВГ");
    EXPECT_TRUE(messages.empty());
    // Saved at once: the solution file holds the answer in the site's code page.
    const std::string saved = readFile("7-1-16.zjs");
    EXPECT_NE(saved.find(contest_test::cp1251("АБ-ВГ")), std::string::npos);

    // As long as the template but with a plus where the hyphen belongs. Such an answer is
    // reported, not stored, and the box goes back to empty.
    answer(1, "аб+вг");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Ответ не совпадает с шаблоном!");
    EXPECT_EQ(messages[0].title, "Неверный ответ");
    EXPECT_EQ(issue().pages[1].answer, "");
    EXPECT_EQ(pages->getRow(1)->getAnswerBox()->getText(), "");

    // Shorter than the template, so it counts as unfinished: nothing is stored, and the message
    // count stays at the one from the previous answer.
    answer(2, "абв");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(issue().pages[2].answer, "");

    // Shown again from the saved solutions.
    issue().pages[0].answer.clear();
    // The answer in memory has just been cleared, so the text that returns can only come from the
    // solution file.
    pages->createControls();
    EXPECT_EQ(pages->getRow(0)->getAnswerBox()->getText(), "АБ-ВГ");
}

TEST_F(ZUBPagesTest, ABoxLeftUntouchedKeepsTheAnswerNotGiven) {
    openPages({contestPage()});
    showList();
    EditBox* box = pages->getRow(0)->getAnswerBox();
    // Text equal to the placeholder is what a reader leaves by filling in nothing. It must not
    // turn into an answer made of question marks.
    box->setText("?\?-??");
    box->openKeyboard();
    director->enterPressed();
    EXPECT_EQ(issue().getAnswers()[0].first, "");
    EXPECT_EQ(box->getText(), "?\?-??");
}

TEST_F(ZUBPagesTest, TemplateLongerThanTheRecordIsReportedAndNoCutAnswerIsSentOrShown) {
    XmlPage longPage = contestPage();
    std::string templ;
    for (int i = 0; i < 40; ++i) {
        templ += "Ђ";
    }
    longPage.name = templ;
    XmlPage titled;  // outside the contests the name is a title: no template, no message
    titled.name = std::string(40, 't');
    writeFile("pages.xml", contest_test::pagesXml({longPage, titled, contestPage()}));
    openIssue("8-1-40.znum", "pages.xml");
    showList();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Ответ к странице 1 длиннее 31 знака: программа не может его сохранить и отправить.");
    EXPECT_EQ(messages[0].title, "Ответы на конкурс");
    EXPECT_EQ(ZUBPages::longAnswersMessage({2, 5}),
              "Ответы к страницам 2, 5 длиннее 31 знака: программа не может их сохранить и "
              "отправить.");

    // The box holds what a record keeps, and such an answer does not fill the template.
    EditBox* box = pages->getRow(0)->getAnswerBox();
    EXPECT_EQ(box->getMaxLength(), 31);
    answer(0, std::string(40, 'W'));
    EXPECT_EQ(issue().pages[0].answer, "");

    // A cut answer saved by an older version is neither shown nor sent.
    issue().setPageAnswer(0, std::string(31, 'W'));
    pages->createControls();
    EXPECT_EQ(issue().pages[0].answer, std::string(31, 'W'));
    EXPECT_EQ(pages->getRow(0)->getAnswerBox()->getText(), "");
    EXPECT_EQ(issue().getAnswers()[0].first, "");
    EXPECT_EQ(messages.size(), 1u);  // told once

    // Once in a run: the page list of the next run (a sender of its own) tells it again.
    ContestSender nextRun(library().site);
    auto again = ZUBPages::create(game(), nextRun);
    again->createControls();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].title, "Ответы на конкурс");
}

TEST_F(ZUBPagesTest, TapOpensThePageAndTheListComesBackWhereItWas) {
    std::vector<XmlPage> list(12, contestPage());
    openPages(list);
    showList();
    pages->jumpToPercentVertical(50);
    director->step(0);
    // The rows in view: tap the first one wholly shown.
    int visible = -1;
    for (int i = 0; i < 12 && visible < 0; ++i) {
        ZUBPages::ZUBPageNode* row = pages->getRow(i);
        if (row->convertToWorldSpace(Vec2(0, 0)).y >= 64 &&
            row->convertToWorldSpace(Vec2(0, row->getContentSize().height)).y <= 800) {
            visible = i;
        }
    }
    ASSERT_GT(visible, 0);
    tapRow(visible);
    EXPECT_EQ(opened, std::vector<int>{visible});
    EXPECT_EQ(issue().curPage, &issue().pages[visible]);
    EXPECT_FLOAT_EQ(ZUBScrollView::scrollPositions().at(2000), 50);

    // The main screen made again: a new list under the same tag returns to the same place.
    scene->removeAllChildren();
    director->step(0);
    showList();
    EXPECT_FLOAT_EQ(pages->getScrolledPercentVertical(), 50);
}

TEST_F(ZUBPagesTest, TappingTheAnswerBoxDoesNotOpenThePage) {
    openPages({contestPage()});
    showList();
    EditBox* box = pages->getRow(0)->getAnswerBox();
    // A point just inside the corner of the box, which lies within the row: the box has to take
    // the tap before the row does.
    tap(box->convertToWorldSpace(Vec2(5, 5)));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(box->isEditing());
}

// The page list of a real issue: a dozen public puzzles, some solved part way, drawn at two
// window sizes into contest-shots/ of the build tree for a person to look at; at 540 x 960
// against its reference.
TEST_F(ZUBPagesTest, ScreenshotsOfARealIssue) {
    const std::string p = KLETKA_TEST_DATA "/puzzles/";
    const char* sources[] = {"bw/mikix-nonogram-db/mouse.non",  "color/nonny/rainbow.non",
                             "bw/mikix-nonogram-db/spade.non",  "color/nonny/tree.non",
                             "bw/mikix-nonogram-db/sun.non",    "color/number-loom/take_two.xml",
                             "bw/mikix-nonogram-db/kde.non",    "color/number-loom/look_sharp.xml",
                             "bw/jwilk-nonogram/data031.nin",   "color/nonny/test.non",
                             "bw/mikix-nonogram-db/ubuntu.non", "bw/mikix-nonogram-db/16.non"};
    std::string args;
    for (const char* s : sources) {
        args += " '" + p + s + "'";
    }
    // The options after the file names apply to the whole pack, so the twelve pages share one
    // template, difficulty and set of contest cells.
    openIssue("3-16-2026.znum", args +
                                    " --konkurs 1 --difficulty 2 --answer-template ЂЂЂ-ЂЂ "
                                    "--ciphers 0:0,1:1,2:2,3:3,4:4");
    JCNumber& number = issue();
    ASSERT_EQ(number.pages.size(), 12u);
    // Pages solved a quarter, half, three quarters, all, or not at all, row by row.
    const double parts[] = {0.5, 1.0, 0.25, 0.75, 0.0, 0.6};
    for (size_t i = 0; i < number.pages.size(); ++i) {
        JCData& page = number.pages[i];
        // The product is cut to whole rows: a page 10 high with part 0.25 gets its first 2 rows.
        const uint64_t rows =
            static_cast<uint64_t>(parts[i % 6] * static_cast<double>(page.height));
        for (uint64_t y = 0; y < rows; ++y) {
            for (uint64_t x = 0; x < page.width; ++x) {
                // Filled cells take their colour from the solution, and background cells become
                // crosses, as a solver would leave them.
                int32_t v = page.picture[x][y];
                page.setFieldSingle(x, y, v > 0 ? v : -1);
            }
        }
        page.commit();
    }
    // Fits the template of three signs, a hyphen and two signs, so the second row shows an answer
    // while the others show placeholders.
    number.setPageAnswer(1, "ЛУК-ИЗ");
    ASSERT_TRUE(number.saveSol());
    const std::string dir = KLETKA_BINARY_DIR "/contest-shots";
    std::filesystem::create_directories(dir);
    struct Shot {
        Size window;
        int buttonSize;
        const char* name;
        const char* golden;  // the reference in tests/golden/, if any
    };
    // The last two shots share a window size but lie on either side of the button size limit of
    // 48, giving squares in one and dots in the other.
    for (const Shot& shot : {Shot{Size(1080, 1920), 64, "pages_1080x1920.png", nullptr},
                             Shot{Size(540, 960), 48, "pages_540x960.png", "pages_540x960"},
                             Shot{Size(540, 960), 40, "pages_540x960_dots.png", nullptr}}) {
        JCOptions::instance().setInt(OptionKeys::kButtonSize, shot.buttonSize);
        scene->removeAllChildren();
        director->step(0);
        showList(shot.window);
        CairoRenderer renderer(static_cast<int>(shot.window.width),
                               static_cast<int>(shot.window.height));
        renderer.renderFrame(*director);
        // The file is written before the comparison, so the picture is there to look at even when
        // it does not match its reference.
        ASSERT_TRUE(renderer.writePng(dir + "/" + shot.name)) << shot.name;
        if (shot.golden != nullptr) {
            EXPECT_TRUE(test_support::matchesGoldenPng(shot.golden, renderer));
        }
    }
}

TEST_F(ZUBPagesTest, PictureOfALargePageStaysInsideItsSquare) {
    XmlPage p;
    p.width = 300;
    p.height = 150;
    p.grid = std::string(300 * 150, '1');
    openPages({p});
    showList();
    const DrawNode* picture = pages->getRow(0)->getPictureNode();
    const float b = 232;
    // At 2 pixels a cell the picture is 600 wide, and 203 / 600 is below 1. Rounding down to a
    // whole factor would give 0 and an invisible picture, so here the scale stays a fraction,
    // about 0.34.
    EXPECT_FLOAT_EQ(picture->getScale(), b * 0.875f / 600);
    EXPECT_FLOAT_EQ(picture->getPosition().x, (b - 600 * picture->getScale()) / 2);
    // The drawn height is about 101.5, half the width, which leaves roughly 65 below the picture.
    EXPECT_GE(picture->getPosition().y, 0);
}

// A template as long as a name may be: the box ends at the row's end, the contest letters
// follow it.
TEST_F(ZUBPagesTest, AnswerBoxOfALongTemplateStaysInsideTheRow) {
    XmlPage p = contestPage();
    p.name.clear();
    for (size_t i = 0; i < JCData::kMaxNameChars; ++i) {
        p.name += "Ђ";
    }
    openPages({p});
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
    showList();
    const EditBox* box = pages->getRow(0)->getAnswerBox();
    const float left = box->convertToWorldSpace(Vec2(0, 0)).x;
    EXPECT_FLOAT_EQ(left, 232);
    // From x = 232 a row of 480 leaves 248, room for ten characters of 23.2. A longer template
    // gets that width and no more.
    EXPECT_FLOAT_EQ(left + box->getContentSize().width, 480);
}

class ZUBPagesSendTest : public ZUBPagesTest {
  protected:
    void tapSend() {
        Widget* item = pages->getItems().back();
        tap(item->convertToWorldSpace(
            Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2)));
    }
    contest_test::Site site{library().site};
};

TEST_F(ZUBPagesSendTest, TheEntryGoesAndTheReplyIsShown) {
    fillProfile();
    openPages({contestPage(), contestPage(), contestPage()});
    showList();
    answer(0, "аб-вг");
    pages->jumpToBottom();
    director->step(0);
    // Standard error carries only errors: what the entry logs is a debug line.
    std::vector<std::string> logged;
    const Log::Sink before = Log::setSink([&](Log::Level level, const std::string& line) {
        if (level != Log::Level::Debug) {
            logged.push_back(line);
        }
    });
    // A second tap while the entry is on its way (its reply held) sends nothing more.
    site.holdReplies(true);
    tapSend();
    tapSend();
    site.holdReplies(false);
    awaitReply();
    Log::setSink(before);
    EXPECT_TRUE(logged.empty()) << logged.front();
    ASSERT_EQ(site.entries().size(), 1u);
    const contest_test::Entry e = site.entries()[0];
    EXPECT_EQ(e.body.find("--"), std::string::npos);  // a plain form
    EXPECT_EQ(e.fields.at("type"), "mega");
    EXPECT_EQ(e.fields.at("number"), "7");
    EXPECT_EQ(e.fields.at("a1"), contest_test::cp1251("АБ-ВГ"));
    EXPECT_EQ(e.fields.at("a2"), "");
    EXPECT_EQ(e.fields.at("a3"), "");
    EXPECT_EQ(e.fields.at("fio"), contest_test::cp1251("Иванов Иван"));
    // Type 1 cells are labelled with digits; none is filled.
    EXPECT_EQ(e.fields.at("l1"), "12345");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Заявка принята");
    EXPECT_EQ(messages[0].title, "Отправка заявки");

    // Once the reply is in, the button sends again.
    tapSend();
    awaitReply();
    EXPECT_EQ(site.entries().size(), 2u);
}

TEST_F(ZUBPagesSendTest, RealTimeIssueUploadsItsHistoryFile) {
    fillProfile();
    XmlPage p = contestPage();
    p.realtime = true;
    openPages({p, p});
    JCData& page = issue().pages[1];
    // The move is made on the second page, so that the history saved next has something in it.
    page.setFieldSingle(1, 1, 1);
    page.commit();
    ASSERT_TRUE(issue().saveSol());
    const std::string history = readFile("7-1-16.zjs.rt");
    ASSERT_FALSE(history.empty());
    showList();
    // Called directly, so the list does not have to be scrolled to the button.
    pages->sendDemandCallback();
    awaitReply();
    ASSERT_EQ(site.entries().size(), 1u);
    const contest_test::Entry e = site.entries()[0];
    EXPECT_NE(e.contentType.find("multipart/form-data"), std::string::npos);
    // The upload must equal the file byte for byte, as it was read before sending.
    EXPECT_EQ(e.files.at("rt"), history);
    EXPECT_EQ(e.fileNames.at("rt"), "7-1-16.zjs.rt");
    EXPECT_EQ(e.fields.at("a1"), "");
    // The filled cell (1, 1) does not change the labels sent for that page.
    EXPECT_EQ(e.fields.at("l2"), "12345");
}

TEST_F(ZUBPagesSendTest, EmptyEmailOpensTheOptionsAndSendsNothing) {
    fillProfile();
    JCOptions::instance().setString(OptionKeys::kEmail, "");
    openPages({contestPage()});
    showList();
    ASSERT_EQ(tabs->getSelectedTabIndex(), 0);
    pages->sendDemandCallback();
    EXPECT_EQ(tabs->getSelectedTabIndex(), 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Укажите Ф.И.О, адрес, e-mail, а также логин и пароль, под которыми вы "
              "зарегистрированы на сайте");
    EXPECT_EQ(messages[0].title, "Отправка заявки");
    EXPECT_FALSE(sender.isSending());
    // Give a request that should not exist the time to arrive.
    drainUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(site.entries().empty());
}

TEST_F(ZUBPagesSendTest, TextsTheSiteCannotTakeAreRefusedWhereTypedAndNeverSent) {
    fillProfile();
    openPages({contestPage()});
    showList();
    answer(0, "аб-вг");
    const std::string saved = contest_test::cp1251("АБ-ВГ");
    // Typed answers: refused, the answer kept.
    for (const char* typed : {"漢字-漢字", "😀😀-😀😀", "äб-вг"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        answer(0, typed);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
                  "В ответе есть знаки, которые нельзя отправить на сайт. Ответ не изменён.");
        EXPECT_EQ(messages[0].title, "Неверный ответ");
        EXPECT_EQ(issue().pages[0].answer, "АБ-ВГ");
        EXPECT_EQ(pages->getRow(0)->getAnswerBox()->getText(), "АБ-ВГ");
        EXPECT_NE(readFile("7-1-16.zjs").find(saved), std::string::npos);
    }
    // Texts that reached the settings or the page some other way (an older version, a hand
    // edit): the entry is not sent, and the user is told which text to put right.
    const struct {
        const OptionKey* key;  // a setting, or nullptr for the answer of page 1
        const char* value;
        const char* where;
        int tab;
    } cases[] = {
        {&OptionKeys::kPass, "pässwörd", "в поле «Пароль на сайте»", 3},
        {&OptionKeys::kFio, "Müller", "в поле «Ф.И.О.»", 3},
        {&OptionKeys::kWmydStr, "№😀", "в поле «Номер кошелька или телефона»", 3},
        {nullptr, "漢字-漢字", "в ответе к странице 1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        fillProfile();
        JCOptions::instance().setString(OptionKeys::kWmydStr, "");
        issue().pages[0].answer = "АБ-ВГ";
        if (c.key != nullptr) {
            JCOptions::instance().setString(*c.key, c.value);
        } else {
            issue().pages[0].answer = c.value;
        }
        tabs->setSelectTab(0);
        messages.clear();
        pages->sendDemandCallback();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, std::string("Заявка не отправлена: ") + c.where +
                                        " есть знаки, которые нельзя отправить на сайт." +
                                        (c.tab == 3 ? " Исправьте его в настройках." : ""));
        EXPECT_EQ(messages[0].title, "Отправка заявки");
        EXPECT_EQ(tabs->getSelectedTabIndex(), c.tab);
        EXPECT_FALSE(sender.isSending());
    }
    drainUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(site.entries().empty());

    // Put right, the entry goes.
    fillProfile();
    issue().pages[0].answer = "АБ-ВГ";
    pages->sendDemandCallback();
    awaitReply();
    ASSERT_EQ(site.entries().size(), 1u);
    EXPECT_EQ(site.entries()[0].fields.at("a1"), saved);
}

TEST_F(ZUBPagesSendTest, FailedRequestIsShownUnderTheSameTitle) {
    fillProfile();
    openPages({contestPage()});
    showList();
    library().site.set("http://127.0.0.1:1");
    pages->sendDemandCallback();
    awaitReply();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind("Ошибка запроса: ", 0), 0u) << messages[0].text;
    EXPECT_EQ(messages[0].title, "Отправка заявки");
}

TEST_F(ZUBPagesSendTest, TheReplyHasAReceiverAfterTheListIsGone) {
    fillProfile();
    openPages({contestPage()});
    showList();
    pages->sendDemandCallback();
    // Destroys the list before the reply is waited for. The message must therefore not need the
    // list, and pages and tabs are dangling from here on.
    scene->removeAllChildren();
    director->step(0);
    awaitReply();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Заявка принята");
}

}  // namespace
