#pragma once

#include <string_view>

#include "screens/IAlphaTarget.h"
#include "screens/IScaleTarget.h"

namespace rf {

// The root object of a popup (or of an overlay) as the navigation sees it:
// its name for the log, its canvas group, its panel (the first child, which
// the transitions scale; none for an overlay) and its place among siblings.
class IScreenRoot {
public:
    virtual ~IScreenRoot() = default;
    virtual std::string_view Name() const = 0;
    virtual IAlphaTarget& CanvasGroup() = 0;
    virtual IScaleTarget* Panel() = 0;
    // Moves the root to the last place among its siblings, drawn above them.
    virtual void SetAsLastSibling() = 0;
};

}  // namespace rf
