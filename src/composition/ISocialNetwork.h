#pragma once

namespace rf {

// The social network's SDK as the loading screen starts it: once, with no
// callbacks. The desktop game has none, so its implementation does nothing.
class ISocialNetwork {
public:
    virtual ~ISocialNetwork() = default;
    virtual void Init() = 0;
};

class NoSocialNetwork final : public ISocialNetwork {
public:
    void Init() override {}
};

}  // namespace rf
