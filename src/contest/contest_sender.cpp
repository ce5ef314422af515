/*
 * Carries one contest entry at a time to the site: send raises a flag that turns further entries
 * away, and the reply's callback lowers it before the result is shown.
 */
#include "contest/contest_sender.h"

#include "contest/contest_entry.h"
#include "library/site_address.h"
#include "platform/base/log.h"
#include "platform/base/message_box.h"

bool ContestSender::send(const ContestEntry& entry) {
    if (sending) {
        return false;
    }
    sending = true;
    // The fields carry the password: only their count is logged.
    Log::debug("I/ZUB: contest entry of %zu fields and %zu files", entry.fields.size(),
               entry.files.size());
    httpCall.send(this, site_.of(kScript), entry.fields, entry.files);
    return true;
}

void ContestSender::callback(std::vector<char> data, std::string error, std::string /*filename*/) {
    // Lowered for an error as well as for a reply, so that an entry can be sent again.
    sending = false;
    showReply(data, error);
}

void ContestSender::showReply(const std::vector<char>& data, const std::string& error) {
    MessageBox::show(error.empty() ? ContestEntry::replyMessage(data) : error, kTitle);
}
