/*
 * Switches the builder between a looping idle clip and a single throw on track 0. ThrowMoney
 * starts the throw, and Tick must run each frame to return to idle.
 */
#include "world/yard/VexmorPresenter.h"

#include <string_view>

#include "engine/scene/SpineAnimation.h"

namespace rf {

namespace {

constexpr std::string_view kIdle = "idle";
constexpr std::string_view kThrowMoney = "throwMoney";

}  // namespace

VexmorPresenter::VexmorPresenter(SpineAnimation& anim) : skeletonAnim(anim) {
    skeletonAnim.DefineAnimation(std::string(kIdle), kIdleSeconds);
    skeletonAnim.DefineAnimation(std::string(kThrowMoney), kThrowSeconds);
    skeletonAnim.SetAnimation(0, kIdle, true);
}

void VexmorPresenter::ThrowMoney() {
    skeletonAnim.SetTimeScale(2.0f);
    skeletonAnim.SetAnimation(0, kThrowMoney, false);
    ++_throws;
}

// The current clip is the only state; no separate flag could drift from it.
bool VexmorPresenter::IsThrowing() const {
    return skeletonAnim.CurrentAnimation() == kThrowMoney;
}

void VexmorPresenter::Tick() {
    if (IsThrowing() && skeletonAnim.TrackTime() >= kThrowSeconds) {
        // Idle runs at normal speed, so the throw's doubling is undone here.
        skeletonAnim.SetTimeScale(1.0f);
        skeletonAnim.SetAnimation(0, kIdle, true);
    }
}

}  // namespace rf
