/*
 * Builds script addresses from a base kept without trailing slashes, so that joining adds exactly
 * one.
 */
#include "library/site_address.h"

#include "build_settings.h"

namespace {

std::string withoutSlash(std::string url) {
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

}  // namespace

SiteAddress::SiteAddress() : address_(withoutSlash(build_settings::kSiteUrl)) {}

void SiteAddress::set(const std::string& url) {
    address_ = withoutSlash(url);
    // Tested after stripping, so an address of slashes alone also falls back to the build's
    // setting.
    if (address_.empty()) {
        address_ = withoutSlash(build_settings::kSiteUrl);
    }
}

std::string SiteAddress::of(const std::string& script) const {
    return get() + "/" + script;
}
