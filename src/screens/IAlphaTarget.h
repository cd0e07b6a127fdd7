#pragma once

namespace rf {

// What the screens drive of a canvas group: its opacity and whether it
// catches taps. The scene's canvas group satisfies it through an adapter.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual bool BlocksRaycasts() const = 0;
    virtual void SetBlocksRaycasts(bool blocks) = 0;
};

}  // namespace rf
