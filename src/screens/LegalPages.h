#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rf {

// The two legal pages under the game's web address ("/privacy" and
// "/terms"). Only these two addresses, and only over https, are ever
// handed to the browser.
class LegalPages {
public:
    // An address that is not a plain https address (scheme, host, optional
    // path; no user part, query or fragment) gives no pages, and the reason
    // is kept in Error().
    explicit LegalPages(std::string_view webAddress);

    bool Valid() const { return _error.empty(); }
    const std::string& Error() const { return _error; }
    const std::string& privacyUrl() const { return _privacy; }
    const std::string& termsUrl() const { return _terms; }
    // True only for the two page addresses of a valid web address.
    bool IsLegalPage(std::string_view url) const;

    // Why `address` is not acceptable as the base, or nothing.
    static std::optional<std::string> CheckAddress(std::string_view address);

private:
    std::string _privacy;
    std::string _terms;
    std::string _error;
};

}  // namespace rf
