#pragma once
// The large on-screen button that battle scenes and a few menus show while they wait for the player:
// a button animation that plays in, loops, plays a push animation on a press and an out animation when
// it leaves, optionally with a touch effect. Every prompt has two sides drawn from the common window
// sprite sheet: side 0 from layout file 3, side 1 from layout file 4, whose animations are registered
// with the input-icon binder so that they show the glyphs of the bound keys or pad buttons. Both sides
// are created and played together. Twelve kinds; a fixed table gives per kind the scene and frame range
// of each phase and the touch-effect scene. Owners call Setup when the prompt should appear, a phase
// operation when the player acts, and Update once per update. Main thread only.

#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class CommonButtonPrompt {
public:
    // States.
    static constexpr int32_t kHidden = 0;
    static constexpr int32_t kIn = 1;
    static constexpr int32_t kLoop = 2;
    static constexpr int32_t kPush = 3;
    static constexpr int32_t kOut = 4;
    static constexpr int32_t kClosing = 5;
    // Set by the battle when a prompt must go at once: the next Update hides it.
    static constexpr int32_t kHideNow = 6;

    static constexpr int32_t kKindCount = 12;
    static constexpr int32_t kSides = 2;
    // The common window sprite sheet and the layout file of side 0 (side 1 is the next file).
    static constexpr int32_t kSheet = 2;
    static constexpr int32_t kFirstLayoutFile = 3;

    // Phases of a row, in table order.
    enum class Phase : int32_t { In = 0, Loop = 1, Push = 2, Out = 3 };

    struct PhaseRange {
        int32_t scene;
        float start;
        float end;
    };
    struct Row {
        std::array<PhaseRange, 4> phases; // in, loop, push, out
        int32_t touchScene;               // -1: no touch effect
        int32_t touchPattern;             // -1: default (0)
    };
    // The row of a kind 0..11 (no check).
    static const Row& GetRow(int32_t kind);

    // Creates both sides' button animations (scene 0) and touch-effect animations (scene 13), all
    // hidden, and registers both side-1 animations with the binder.
    CommonButtonPrompt();
    // Unregisters both side-1 animations and releases all four.
    virtual ~CommonButtonPrompt();
    CommonButtonPrompt(const CommonButtonPrompt&) = delete;
    CommonButtonPrompt& operator=(const CommonButtonPrompt&) = delete;

    // Recreates the animations for the kind (5 becomes 7) and plays the in phase. A kind outside 0..11
    // is ignored (logged).
    void Setup(int32_t newKind);
    // Kind 1, both sides raised to y offset 100.
    void SetupRaised();
    // Adds (dx, dy) to each side's offset.
    void Move(float dx, float dy);

    // The phases; nothing while no kind has been set up.
    void PlayIn();
    void PlayLoop();
    void PlayPush();
    void PlayOut();
    // Plays the out phase, leaving the closing state.
    void Close();
    // Once per update: the loop follows the in phase, the push and out phases hide once played, and a
    // prompt in kHideNow hides at once.
    void Update();
    // Hides all four animations; state hidden.
    void Hide();

    std::array<LayoutAnimHandle, kSides> buttonAnims{};
    std::array<LayoutAnimHandle, kSides> touchAnims{}; // 0 while the kind has no touch effect
    std::array<int32_t, kSides> sideShown{1, 1};       // a side shows only while its flag is 1
    int32_t state = kHidden;
    int32_t kind = -1;         // -1 until the first Setup
    int32_t touchPattern = -1; // pattern frame of the touch-effect animations; -1 none

private:
    void PlayPhase(Phase phase, int32_t newState);
    // Writes the offset to both animations of a side, with the offset flag set.
    void WriteSideOffset(int32_t side, const float offset[4]);
    void RegisterSideOne(bool button, bool touch);
    void UnregisterSideOne(bool button, bool touch);
};

} // namespace Vantor::Velk
