#pragma once
// The story stage backgrounds as the scene-form flag handlers reach them: the current stage's
// position, rotation (degrees) and main form player, its active flag, and its background effects'
// placement. StageBackgroundSet answers the current stage; null while no story stage is shown.
// Loading and drawing the stages is not part of these classes yet. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class FormPlayer;

class StageBackground {
public:
    // One background effect: its base position and the placement last applied to it.
    struct Effect {
        std::array<float, 4> basePosition{};
        std::array<float, 4> position{};
        std::array<float, 3> rotationRadians{};
    };

    // Sets the active flag and restarts the main form at its first frame.
    void SetActive(int32_t flag);
    // Every effect's position := its base position + the stored position (w kept from the base).
    void ApplyEffectPosition();
    // Every effect's rotation := the stored rotation in radians.
    void ApplyEffectRotation();

    std::array<float, 4> position{};
    std::array<float, 3> rotation{};
    FormPlayer* mainForm = nullptr; // not owned
    int32_t active = 0;
    std::vector<Effect> effects;
};

class StageBackgroundSet {
public:
    // The stage shown now, or null.
    static StageBackground* GetCurrentStage();
    // Installed by the story scenes while a stage is shown (null when it goes).
    static void SetCurrentStage(StageBackground* stage);
};

} // namespace Vantor::Velk
