/*
 * Keeps one base address for the run, with its trailing slashes cut so that of() can join with a
 * single one. The build's setting is taken whenever get() finds the address empty.
 */
#include "library/site_address.h"

#include "build_settings.h"

namespace {

std::string& address() {
    static std::string a;
    return a;
}

std::string withoutSlash(std::string url) {
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

}  // namespace

const std::string& SiteAddress::get() {
    if (address().empty()) {
        address() = withoutSlash(build_settings::kSiteUrl);
    }
    return address();
}

void SiteAddress::set(const std::string& url) {
    address() = withoutSlash(url);
}

std::string SiteAddress::of(const std::string& script) {
    return get() + "/" + script;
}
