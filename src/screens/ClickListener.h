#pragma once

#include <functional>

namespace rf {

// Forwards a tap on its object to whatever action is set.
class ClickListener {
public:
    std::function<void()> action;

    void OnPointerClick() {
        if (action) {
            action();
        }
    }
};

}  // namespace rf
