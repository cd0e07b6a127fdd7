/*
 * Turns a flag's notifications into calls of `fn`, dropping those that deliver false.
 */
#include "engine/Streams.h"

namespace rf {

Subscription SubscribeWhenTrue(const ReactiveProperty<bool>& flag, std::function<void()> fn) {
    return flag.Subscribe([fn = std::move(fn)](const bool& value) {
        if (value) {
            fn();
        }
    });
}

}  // namespace rf
