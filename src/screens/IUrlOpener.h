#pragma once

#include <string_view>

namespace rf {

// Opens an address in the device's browser (the platform backend in the
// game, a recorder in tests).
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace rf
