#pragma once

#include <array>
#include <cstddef>

namespace rf {

// The keys the game listens to (Escape doubles as the phone's back key).
enum class Key { Escape, Enter, Space, Backspace, Up, Down, Left, Right, B, D, M, S, Count };

// Keyboard state of the current frame: the platform presses and releases
// keys before the frame, components read it during the frame, and the scene
// forgets the "went down" marks at the end of the frame.
class KeyState {
public:
    void Press(Key key) {
        auto& k = _keys[Index(key)];
        if (!k.held) {
            k.down = true;
        }
        k.held = true;
    }
    void Release(Key key) { _keys[Index(key)].held = false; }
    // Went down during this frame.
    bool IsDown(Key key) const { return _keys[Index(key)].down; }
    bool IsHeld(Key key) const { return _keys[Index(key)].held; }
    void EndFrame() {
        for (auto& k : _keys) {
            k.down = false;
        }
    }

private:
    struct State {
        bool down = false;
        bool held = false;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    std::array<State, static_cast<std::size_t>(Key::Count)> _keys{};
};

}  // namespace rf
