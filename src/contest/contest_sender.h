#pragma once
#include <set>
#include <string>
#include <vector>

#include "library/callback_interface.h"
#include "library/zz_http_call_interface.h"

struct ContestEntry;
class SiteAddress;

// Sends contest entries to the site at `site` and shows the site's replies. The app's wiring
// makes one for the whole run and hands it to every page list, so an answer that arrives after
// the page list was built again still has a receiver, and an entry on its way is known to every
// page list made meanwhile.
class ContestSender : public CallbackInterface {
  public:
    explicit ContestSender(const SiteAddress& site) : site_(site) {}
    ContestSender(const ContestSender&) = delete;
    ContestSender& operator=(const ContestSender&) = delete;

    // Sends the entry to the site; false (and nothing sent) while an earlier entry is on its way.
    bool send(const ContestEntry& entry);
    bool isSending() const { return sending; }
    // True the first time it is asked about the issue file `path` in the run: the page lists
    // tell once per issue which answers cannot be saved and sent.
    bool firstNotice(const std::string& path) { return noticed_.insert(path).second; }
    void callback(std::vector<char> data, std::string error, std::string filename) override;

    // The message box of a reply: the error when there is one, else the site's message.
    static void showReply(const std::vector<char>& data, const std::string& error);

    static constexpr const char* kTitle = "Отправка заявки";
    static constexpr const char* kScript = "contest/auto/post_answers.php";

  private:
    const SiteAddress& site_;
    zzHttpCallInterface httpCall;
    bool sending = false;
    std::set<std::string> noticed_;
};
