#pragma once

namespace rf {

class CatwalkState;
class IMinerGenerator;

// What the line system needs of a line view. Views come from a pool; Dispose
// hands the view back.
class ICatwalkPresenter {
public:
    virtual ~ICatwalkPresenter() = default;
    virtual void SetGenerator(IMinerGenerator& generator) = 0;
    virtual void SetPositionY(float y) = 0;
    virtual void SetUnlockAvailable() = 0;
    virtual int GetCatwalkId() const = 0;
    virtual void Dispose() = 0;
};

// Creates line views for a line state. The factory (a pool) owns the views.
class ICatwalkPresenterFactory {
public:
    virtual ~ICatwalkPresenterFactory() = default;
    virtual ICatwalkPresenter* Create(CatwalkState& state) = 0;
};

}  // namespace rf
