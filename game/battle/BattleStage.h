#pragma once
// The 3D stage behind a battle: the stage's scene form, its two light forms, the floor panels under
// each player's view, the sky and victory panels, an optional stage character (a boss that is part of
// the scenery) and, for one stage, an animated monitor texture. The battle state owns one; the load
// task loads it once both teams exist and polls it until ready; the battle state advances it every
// frame and the per-viewport passes draw it. Main thread only.

#include "game/render/EffectManager.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Vantor {
class TexturePack;
namespace Kestra {
class EmDrawContext;
}
} // namespace Vantor

namespace Vantor::Velk {

class FileHandle;
class FormPlayer;

class BattleStage {
public:
    static constexpr int32_t kSlotCount = 11;
    enum Slot : int32_t {
        kMain0 = 0,
        kMain1 = 1,
        kCharaLight = 2,
        kStageLight = 3,
        kFlat0 = 4,
        kFlat1 = 5,
        kVictory0 = 6,
        kVictory1 = 7,
        kSky = 8,
        kTransition = 9,
        kStageCharacter = 10,
    };
    // Bits of flags.
    static constexpr uint32_t kVictory0Shown = 0x1;
    static constexpr uint32_t kVictory1Shown = 0x2;
    static constexpr uint32_t kReady = 0x4;
    static constexpr uint32_t kMonitorTick = 0x8;
    static constexpr int32_t kMonitorStage = 28;
    static constexpr int32_t kMonitorPatternRest = 8;

    BattleStage();
    ~BattleStage();
    BattleStage(const BattleStage&) = delete;
    BattleStage& operator=(const BattleStage&) = delete;

    // 0 on success; -4 when the main form is missing (nothing loaded), when the stage code is refused,
    // or when a required form could not be added (the others still load).
    int32_t Load(int32_t stageId);
    // 1 once every loaded form is ready; the first such call finishes the set-up.
    int32_t IsReady();
    void Update();
    // Draws the stage for the viewport of the context (viewIndex 0 or 1).
    void Draw(Kestra::EmDrawContext& context);
    // Visible value of every form of the slot's current group; slots outside 0-10 are ignored.
    void SetFormVisible(int32_t slot, int32_t value);
    void SetPanelsVisible(int32_t value);
    // The live-battle switch line of the stage (0 off, 1 on).
    void SetSwitchLine(int32_t on) { switchLine = on; }
    int32_t GetSwitchLine() const { return switchLine; }
    // Every stage form (the two main forms and the nine background elements) back to frame 0.
    void ResetForms();
    // The first use of a key saves the stage character's visibility under it; the form is hidden.
    void HideStageCharacter(const std::string& key);
    // The stage form player's (the main form's) screen fade: its colour ((0, 0, 0, 0) without a main
    // form or fade), a fade of mode 2 at speed 1.0 to a colour, and the reset to no fade.
    std::array<float, 4> GetFadeColour() const;
    void StartFade(const std::array<float, 4>& colour);
    void ResetFade();
    // Writes the value under the main form's first line name.
    void SetMainLineValue(int32_t value);
    // The viewport-1 flat and victory panels take the rotation (degrees).
    void SetPanelRotation(const std::array<float, 4>& rotation);
    void LoadStageCharacter();
    // The monitor blink of one frame (with monitor textures only).
    void UpdateMonitor();

    FormPlayer* GetForm(int32_t slot) const;
    void SetForm(int32_t slot, std::unique_ptr<FormPlayer> player);

    uint32_t flags = 0;
    bool productFolder = false;
    std::string stageCode;
    EffectHandle specialEffect = 0;
    std::map<std::string, int32_t> savedVisibility;
    FileHandle* monitorLoader = nullptr;
    TexturePack* monitorTextures = nullptr;
    int32_t monitorPattern = -1;
    int32_t monitorCountdown = 0;
    int32_t frameCounter = 0;
    int32_t switchLine = 0;

private:
    // A new form player with the form in group 0, rebound; null when it could not be added.
    std::unique_ptr<FormPlayer> MakeStageForm(const std::string& path) const;

    std::array<std::unique_ptr<FormPlayer>, kSlotCount> m_forms;
};

} // namespace Vantor::Velk
