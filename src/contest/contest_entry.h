#pragma once
#include <map>
#include <string>
#include <vector>

#include "settings/option_keys.h"

class JCNumber;
class JCOptions;

// The contest entry of the open issue as a form: the contest kind, the issue, the reader's
// profile, one answer per page and the contest letters still to find, and for a real-time issue
// its history file.
struct ContestEntry {
    std::map<std::string, std::string> fields;
    std::map<std::string, std::string> files;  // entry name -> local path

    // One field of the form taken from the options: its setting, its form name, the caption of
    // its option row, and whether it must not be empty.
    struct ProfileField {
        OptionKey key;
        const char* field;
        const char* caption;
        bool required;
    };
    // The profile fields, in the order they are read.
    static const std::vector<ProfileField>& profileFields();
    // The form name of the contest type of the first page: "zub", "mega", "spec", or empty.
    static std::string kindName(int konkurs);
    // False, leaving `out` unfinished, when a profile setting is empty.
    static bool build(const JCNumber& number, JCOptions& options, ContestEntry& out);
    // The first field (profile fields first) whose text has characters the site's code page
    // lacks; empty when every field can be sent as it is.
    static std::string unsendableField(const ContestEntry& entry);
    // True for the fields taken from the options.
    static bool isProfileField(const std::string& field);
    // What the user is told when the entry is not sent because of that field.
    static std::string unsendableMessage(const std::string& field);
    // The text to show for the site's reply: the attribute "message" of VyrNet/errortext, or
    // else the meaning of the site's error code (VyrNet/message, or a bare message element);
    // a reply that holds neither, is empty, too large or not the site's XML gives
    // unreadableReply with the reason, so that it never reads as an answer.
    static std::string replyMessage(const std::vector<char>& data);
    static std::string unreadableReply(const std::string& reason);

    // Replies above this size are not read.
    static constexpr size_t kMaxReplyBytes = size_t{1} << 20;
};
