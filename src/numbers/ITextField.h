#pragma once

#include <string_view>

namespace rf {

// A piece of on-screen text that the number helpers can write into; views
// implement it over their label widgets, tests over a string.
class ITextField {
public:
    virtual ~ITextField() = default;
    // The text is only valid during the call; keep a copy.
    virtual void SetText(std::string_view text) = 0;
};

}  // namespace rf
