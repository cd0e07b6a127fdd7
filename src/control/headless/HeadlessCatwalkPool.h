#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "control/headless/HeadlessCatwalkPresenter.h"
#include "production/ICatwalkPresenter.h"

namespace rf {

// The pool of headless line views behind the line system's view factory.
// It owns every view it made; a disposed view waits for the next spawn.
class HeadlessCatwalkPool final : public ICatwalkPresenterFactory {
public:
    static constexpr std::size_t kInitialSize = 7;

    explicit HeadlessCatwalkPool(std::size_t initialSize = kInitialSize);
    HeadlessCatwalkPool(const HeadlessCatwalkPool&) = delete;
    HeadlessCatwalkPool& operator=(const HeadlessCatwalkPool&) = delete;

    ICatwalkPresenter* Create(CatwalkState& state) override;
    void Despawn(HeadlessCatwalkPresenter& view);

    // The spawned view of line `id`, or null.
    HeadlessCatwalkPresenter* Find(int id) const;
    std::size_t SpawnedCount() const;
    std::size_t Size() const { return _views.size(); }

private:
    std::vector<std::unique_ptr<HeadlessCatwalkPresenter>> _views;
};

}  // namespace rf
