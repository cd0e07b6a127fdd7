/*
 * Derives the two legal page addresses from one base address and recognises them again later. The
 * constructor trims the base, checks it and either fills both pages or keeps the error, so later
 * calls only compare strings.
 */
#include "screens/LegalPages.h"

#include <cctype>

namespace rf {

namespace {

constexpr std::string_view kScheme = "https://";

bool HostChar(char c) {
    // The cast matters because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == ':';
}

bool PathChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
}

std::string_view TrimTrailingSlashes(std::string_view s) {
    // Stopping at the scheme's length keeps its own two slashes, so a bare scheme still passes the
    // prefix check and is reported as having no host.
    while (s.size() > kScheme.size() && s.back() == '/') {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

std::optional<std::string> LegalPages::CheckAddress(std::string_view address) {
    if (address.empty()) {
        return "the web address is empty";
    }
    if (address.substr(0, kScheme.size()) != kScheme) {
        return "the web address does not start with https://";
    }
    const std::string_view rest = address.substr(kScheme.size());
    const std::size_t slash = rest.find('/');
    // Without a slash, find gives npos and the host is the whole rest, so a query directly after
    // the host is rejected by the host check.
    const std::string_view host = rest.substr(0, slash);
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.front() == ':') {
        return "the web address has no host";
    }
    for (char c : host) {
        if (!HostChar(c)) {
            return "the web address's host has a character that is not allowed";
        }
    }
    if (slash != std::string_view::npos) {
        for (char c : rest.substr(slash)) {
            if (!PathChar(c)) {
                return "the web address's path has a character that is not allowed";
            }
        }
    }
    return std::nullopt;
}

LegalPages::LegalPages(std::string_view webAddress) {
    const std::string_view base = TrimTrailingSlashes(webAddress);
    if (auto error = CheckAddress(base)) {
        _error = *error;
        return;
    }
    _privacy = std::string(base) + "/privacy";
    _terms = std::string(base) + "/terms";
}

bool LegalPages::IsLegalPage(std::string_view url) const {
    // Without Valid(), an empty url would match the empty pages left by a rejected base.
    return Valid() && (url == _privacy || url == _terms);
}

}  // namespace rf
