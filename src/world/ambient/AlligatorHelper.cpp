/*
 * Plays a sound on tap while the node's Spine animation is inside its awake window; the animation
 * is looked up on attaching, and again on a tap if none was found.
 */
#include "world/ambient/AlligatorHelper.h"

#include "engine/scene/Node.h"
#include "engine/scene/SpineAnimation.h"

namespace rf {

void AlligatorHelper::OnAttached() {
    skeletonAnimation = GetNode().GetComponent<SpineAnimation>();
}

bool AlligatorHelper::OnTap() {
    if (skeletonAnimation == nullptr) skeletonAnimation = GetNode().GetComponent<SpineAnimation>();
    if (skeletonAnimation == nullptr || skeletonAnimation->CurrentAnimation().empty()) return false;
    const float t = skeletonAnimation->TrackTime();
    if (t <= kAwakeFrom || t >= kAwakeUntil) return false;
    return audioSource.Play();
}

}  // namespace rf
