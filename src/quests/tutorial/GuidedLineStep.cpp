#include "quests/tutorial/GuidedLineStep.h"

#include "production/MinerGenerator.h"
#include "progress/TutorialProgress.h"
#include "quests/tutorial/TutorHighlighter.h"
#include "quests/tutorial/TutorialContext.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

void GuidedLineStep::Enter(TutorialSteps /*step*/) {
    _c.targets.SetShown(TutorialPiece::lineManager, false);
    HighlightWorker();
}

void GuidedLineStep::HighlightWorker() {
    // The worker, whom the player taps to start the line, not the middle of
    // the whole tap area (which lies on the upgrade plate).
    Node* worker = _c.targets.Find(TutorialTarget::lineWorker);
    if (worker == nullptr) return;
    _c.highlighter.Highlight(_c.highlighter.ProxyFor(*worker), ArrowPosition::top, [this] {
        _c.highlighter.DropProxies();
        _waiting = true;
        _sawRunning = false;
        _waitTime = 0.0f;
        _c.targets.Tap(TutorialTarget::lineWorker, 0, nullptr);
    });
}

void GuidedLineStep::Update(float deltaSeconds) {
    const MinerGenerator* lineZero = _c.LineZero();
    if (!_waiting || lineZero == nullptr) return;
    _waitTime += deltaSeconds;
    if (lineZero->OnChangeActiveState().Value()) {
        _sawRunning = true;
    } else if (_sawRunning) {
        _waiting = false;
        _c.progress.GuidedLineCycleEnded();
    } else if (_waitTime > 1.0f) {
        // The tap started nothing: offer it again.
        _waiting = false;
        HighlightWorker();
    }
}

}  // namespace rf
