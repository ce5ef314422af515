#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/zub_scroll_view.h"
#include "library/callback_interface.h"
#include "library/zz_http_call_interface.h"

class ContestSender;
class EditBox;
class JCNumber;
class OpenGame;

// The first tab of the main screen: one row per page of the open issue, with its progress
// picture, number and size, author, stars, colours and the box for its contest answer, then
// the button that sends the contest entry. The open issue is that of `game`; the entries go
// through `sender`.
class ZUBPages : public ZUBScrollView, public CallbackInterface {
  public:
    class ZUBPageNode;

    static constexpr int kRowTagBase = 5000;
    static constexpr int kSummaryTag = 4990;      // the line of progress above the rows
    static constexpr int kSolvedMarkBase = 8000;  // + page index: the mark of a solved page
    static constexpr int kAnswerTagBase = 6000;
    static constexpr int kOptionsTab = 3;
    static constexpr const char* kSendTitle = "Отправить заявку на конкурс";
    static constexpr const char* kProfileMessage =
        "Укажите Ф.И.О, адрес, e-mail, а также логин и пароль, под которыми вы "
        "зарегистрированы на сайте";

    static constexpr const char* kLongAnswersTitle = "Ответы на конкурс";

    // What the user is told about the pages (numbered from 1) whose answer template is longer
    // than a solution record keeps; empty when there are none.
    static std::string longAnswersMessage(const std::vector<int>& pages);

    ZUBPages(OpenGame& game, ContestSender& sender) : game_(game), sender_(sender) {}
    static std::unique_ptr<ZUBPages> create(OpenGame& game, ContestSender& sender) {
        return std::make_unique<ZUBPages>(game, sender);
    }

    // Reads the saved solutions again and makes the rows and the send button.
    void createControls() override;
    // The reply to a contest entry: shown in a message box.
    void callback(std::vector<char> data, std::string error, std::string filename) override;
    // Sends the contest entry of the open issue, or sends the user to the options when the
    // profile is not complete. Nothing more goes while an entry is on its way.
    void sendDemandCallback();

    // The row of page i, or null.
    ZUBPageNode* getRow(int index) const;
    // "Решено 1 из 3"
    static std::string solvedText(int solved, int pages);

    const char* typeName() const override { return "ZUBPages"; }

  private:
    // Selects the options tab of the enclosing tab control.
    void showOptions();
    // Tells the user once about the pages of the issue no answer to which can be saved.
    void tellLongAnswers(const JCNumber& number);
    // The line above the rows: how many pages are solved and the time of them all. Shown
    // once the user has begun a page of the issue.
    void addSummary();
    OpenGame& game_;
    ContestSender& sender_;
    size_t firstRow_ = 0;  // the item of the first page's row
};
