#pragma once

#include "composition/MainSceneBuilders.h"

namespace rf {

class LaunchAnimation;
class RunSummaryCard;

// The finished rocket's launch as the main scene shows it: its card and
// popup, the countdown and flight, the run line, and the summary the next
// run opens with.
class LaunchViews : public MainSceneViews {
public:
    // The launch group of `views`, or null.
    static LaunchViews* Find(const MainSceneViewList& views);
    // The last launched run's summary over the new run.
    virtual void ShowRunSummary() = 0;
    virtual RunSummaryCard& Summary() = 0;
    virtual const LaunchAnimation& Animation() const = 0;
};

}  // namespace rf
