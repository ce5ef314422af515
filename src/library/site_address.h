#pragma once
#include <string>

// The base address of the publisher's site that every site request starts with: the build's
// setting, or what the command line gave for this run. Never ends with a slash.
class SiteAddress {
  public:
    SiteAddress();
    const std::string& get() const { return address_; }
    // An empty address restores the build's setting.
    void set(const std::string& url);
    // The full address of a site script, for example "auto/price_list_auth.php".
    std::string of(const std::string& script) const;

  private:
    std::string address_;
};
