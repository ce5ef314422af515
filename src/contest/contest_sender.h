#pragma once
#include <string>
#include <vector>

#include "library/callback_interface.h"
#include "library/zz_http_call_interface.h"

struct ContestEntry;

// Sends contest entries and shows the site's replies. There is one for the whole run, so an
// answer that arrives after the page list was built again still has a receiver, and an entry on
// its way is known to every page list made meanwhile.
class ContestSender : public CallbackInterface {
  public:
    static ContestSender& instance();

    // Sends the entry to the site; false (and nothing sent) while an earlier entry is on its way.
    bool send(const ContestEntry& entry);
    bool isSending() const { return sending; }
    void callback(std::vector<char> data, std::string error, std::string filename) override;

    // The message box of a reply: the error when there is one, else the site's message.
    static void showReply(const std::vector<char>& data, const std::string& error);

    static constexpr const char* kTitle = "Отправка заявки";
    static constexpr const char* kScript = "contest/auto/post_answers.php";

  private:
    ContestSender() = default;

    zzHttpCallInterface httpCall;
    bool sending = false;
};
