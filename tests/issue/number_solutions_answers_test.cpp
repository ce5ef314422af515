// What the contest screens ask of the open issue: answers and uncovered letters, saving a
// typed answer, and clearing the issue.
#include <gtest/gtest.h>

#include <filesystem>

#include "../model/edit_fixture.h"
#include "issue/jc_number.h"
#include "issue_test_util.h"

namespace {

namespace fs = std::filesystem;
using kletka_test::makePage;

// Page 0: no contest cells; page 1: a type-2 page with letters on four cells of its top row.
void open(JCNumber& number, const issue_test::DataDir& dir) {
    number.path = dir.path("3-4.znum");
    number.pages = {makePage({"11"}), makePage({"1111", "0000"})};
    JCData& contest = number.pages[1];
    contest.konkurs = 2;
    contest.letters = {"А", "Б", "В", "Г"};
    contest.ciphers = {wxPoint{0, 0}, wxPoint{1, 0}, wxPoint{2, 0}, wxPoint{3, 0}, wxPoint{0, 1}};
    number.curPage = &number.pages.front();
    number.loadSol(false);
}

TEST(NumberAnswers, UnfilledTemplatesAndCoveredLetters) {
    issue_test::DataDir dir("numsol_answers");
    JCNumber number;
    open(number, dir);
    JCData& contest = number.pages[1];
    for (int x = 0; x < 4; ++x) {
        contest.setFieldSingle(x, 0, 1);
    }
    const struct {
        const char* answer;
        const char* expected;
    } answers[] = {{"ЂЂЂ", ""}, {"ДЂМ", ""}, {"ДОМ", "ДОМ"}, {"", ""}};
    for (const auto& a : answers) {
        number.pages[0].answer = a.answer;
        EXPECT_EQ(number.getAnswers().at(0), (std::pair<std::string, std::string>{a.expected, ""}))
            << a.answer;
    }
    EXPECT_EQ(number.getAnswers().at(1).second, "");  // all four cells filled

    contest.setFieldSingle(0, 0, 0);
    contest.setFieldSingle(2, 0, -1);
    EXPECT_EQ(number.getAnswers().at(1).second, "АВ");
    EXPECT_EQ(number.getAnswers().size(), 2u);
    number.solutionPath.clear();  // nothing to keep
}

TEST(NumberAnswers, SetPageAnswerSavesEvenTheSameText) {
    issue_test::DataDir dir("numsol_set_answer");
    JCNumber number;
    open(number, dir);
    number.setPageAnswer(2, "ЛЕС");  // no such page
    EXPECT_FALSE(fs::exists(number.solutionPath));

    number.setPageAnswer(1, "ЛЕС");
    ASSERT_TRUE(fs::exists(number.solutionPath));
    fs::remove(number.solutionPath);
    number.setPageAnswer(1, "ЛЕС");
    ASSERT_TRUE(fs::exists(number.solutionPath));

    JCNumber fresh;
    open(fresh, dir);
    EXPECT_EQ(fresh.pages[1].answer, "ЛЕС");
    EXPECT_EQ(fresh.pages[0].answer, "");
}

TEST(NumberAnswers, ClearForgetsTheIssueWithoutSaving) {
    issue_test::DataDir dir("numsol_clear");
    {
        JCNumber number;
        open(number, dir);
        number.pages[0].setFieldSingle(0, 0, 1);
        number.clear();
        EXPECT_EQ(number.getCurPage(), nullptr);
        EXPECT_TRUE(number.pages.empty());
        EXPECT_TRUE(number.path.empty());
        number.loadSol(false);
        EXPECT_TRUE(number.solutionPath.empty());
        EXPECT_TRUE(number.saveSol());
    }  // nor at its end
    EXPECT_TRUE(fs::is_empty(dir.path("")));

    // An issue left with changed pages saves them when it goes.
    {
        JCNumber number;
        open(number, dir);
        number.pages[0].setFieldSingle(0, 0, 1);
    }
    JCNumber fresh;
    open(fresh, dir);
    EXPECT_EQ(fresh.pages[0].getField(0, 0), 1);
}

}  // namespace
