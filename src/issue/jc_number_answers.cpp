// The open issue as the contest screens see it: its kind, its answers, clearing it.
#include "issue/jc_number.h"

#include "platform/base/usual.h"

namespace {

// U+0402 in UTF-8: a position of the answer template not yet filled.
constexpr const char* kUnfilled = "\xD0\x82";

}  // namespace

void JCNumber::clear() {
    pages.clear();
    curPage = nullptr;
    path.clear();
    solutionPath.clear();
}

bool JCNumber::isRealTime() const {
    for (const JCData& page : pages) {
        if (page.realtime) {
            return true;
        }
    }
    return false;
}

int JCNumber::getKonkursType() const {
    return pages.empty() ? 0 : pages.front().konkurs;
}

std::vector<std::pair<std::string, std::string>> JCNumber::getAnswers() const {
    std::vector<std::pair<std::string, std::string>> answers;
    answers.reserve(pages.size());
    for (const JCData& page : pages) {
        // No whole answer to a template longer than a record keeps can be saved: one read
        // back was cut, and is not the user's answer.
        const bool given = page.answer.find(kUnfilled) == std::string::npos &&
                           Usual::uStrlen(page.name) <= JCData::kMaxAnswerChars;
        std::string answer = given ? page.answer : std::string();
        std::string letters;
        for (const JCData::konkursPoint& point : page.getKonkursPoints()) {
            // A cell outside the page reads as 0, so its letter counts as not uncovered.
            if (page.getField(static_cast<uint64_t>(point.point.x),
                              static_cast<uint64_t>(point.point.y)) <= 0) {
                letters += point.label;
            }
        }
        answers.emplace_back(std::move(answer), std::move(letters));
    }
    return answers;
}

std::vector<int> JCNumber::longAnswerPages() const {
    std::vector<int> numbers;
    for (size_t i = 0; i < pages.size(); ++i) {
        // The name of a page outside the contests is its title, not a template.
        if (pages[i].konkurs != 0 && Usual::uStrlen(pages[i].name) > JCData::kMaxAnswerChars) {
            numbers.push_back(static_cast<int>(i + 1));
        }
    }
    return numbers;
}

IssueNotices JCNumber::setPageAnswer(unsigned index, const std::string& text) {
    if (index >= pages.size()) {
        return {};
    }
    JCData& page = pages[index];
    if (page.answer != text) {
        page.answer = text;
        page.changed = true;
    }
    return saveSol().notices;
}
