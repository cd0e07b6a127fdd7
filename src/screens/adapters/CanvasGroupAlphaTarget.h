#pragma once

#include "engine/scene/CanvasGroup.h"
#include "screens/IAlphaTarget.h"

namespace rf {

// The scene's canvas group as the screens drive it: opacity and tap
// catching. The group keeps its own clamping of the opacity to 0…1.
class CanvasGroupAlphaTarget final : public IAlphaTarget {
public:
    explicit CanvasGroupAlphaTarget(CanvasGroup& group) : _group(group) {}

    float Alpha() const override { return _group.Alpha(); }
    void SetAlpha(float alpha) override { _group.SetAlpha(alpha); }
    bool BlocksRaycasts() const override { return _group.BlocksRaycasts(); }
    void SetBlocksRaycasts(bool blocks) override { _group.SetBlocksRaycasts(blocks); }

    CanvasGroup& Group() const { return _group; }

private:
    CanvasGroup& _group;
};

}  // namespace rf
