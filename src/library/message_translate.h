#pragma once
#include <map>
#include <string>

// Russian messages for the error codes the site reports.
class MessageTranslate {
  public:
    MessageTranslate() = delete;

    static const std::map<std::string, std::string>& getDictionary();
    // The message for `code`, or `code` itself when it is not known.
    static std::string get(const std::string& code);
};
