#pragma once

#include "engine/scene/Component.h"

namespace rf {

// Lets the scene's other groups find a view that is not a component itself
// (the tutorial drives the lift, the warehouse and the popups this way). The
// view puts one on a node of its own and forgets it when it goes; the nodes
// may outlive it.
template <class View>
class ViewLink final : public Component {
public:
    explicit ViewLink(View& view) : _view(&view) {}
    View* Get() const { return _view; }
    void Forget() { _view = nullptr; }

private:
    View* _view;
};

}  // namespace rf
