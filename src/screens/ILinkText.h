#pragma once

#include <string_view>

#include "engine/render/IRenderer.h"

namespace rf {

// A text with tappable links as the legal-links behaviour sees it.
class ILinkText {
public:
    virtual ~ILinkText() = default;
    // Index of the link under a point in screen pixels, or -1.
    virtual int FindLinkAt(Vec2 screenPoint) const = 0;
    virtual int LinkCount() const = 0;
    virtual std::string_view LinkId(int index) const = 0;
    virtual Color TextColor() const = 0;
    // Recolours the characters of one link.
    virtual void SetLinkColor(int index, Color color) = 0;
};

}  // namespace rf
