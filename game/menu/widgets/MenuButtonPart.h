#pragma once
// The animated on-screen choice: a pair of buttons (types 0 and 1, one of them focused) or a single
// button (types 2 to 5) on the common window sprites (sheet 2, layout file 1). It opens (frames 0 to
// 9), waits for a decision by touch, pointer or keys, plays the press (70 to 90) with the decide sound
// and closes (9 back to 0). Steps: 0 idle, 1 opening, 2 waiting, 3 decided, 4 closing, 5 done; once
// done the focus is the choice. Main thread only.

#include "game/battle/AnimSlotArray.h"

#include <cstdint>

namespace Vantor::Velk::Menu {

class MenuButtonPart {
public:
    enum Step : int32_t { kIdle = 0, kOpening = 1, kWaiting = 2, kDecided = 3, kClosing = 4, kDone = 5 };
    static constexpr int32_t kSheet = 2;
    static constexpr int32_t kLayoutFile = 1;
    static constexpr int32_t kSoundSheet = 4;
    static constexpr int32_t kCursorCue = 0;
    static constexpr int32_t kDecideCue = 1;
    static constexpr int32_t kDecideCueType4 = 40;

    explicit MenuButtonPart(int32_t type);
    virtual ~MenuButtonPart();
    MenuButtonPart(const MenuButtonPart&) = delete;
    MenuButtonPart& operator=(const MenuButtonPart&) = delete;

    // Creates the sprites of the type, hidden, at their positions, in the layer.
    void Setup();
    // Two-sprite types: sprites 0 and 1 from scene 19 of layout file 1 of the two sheets.
    void SetupFromSheets(int32_t firstSheet, int32_t secondSheet);
    // Step 1: shows the sprites and plays their opening.
    void Open();
    // The step's handler, then every sprite.
    void Update();
    // The focus display: the focused sprite's focus loop and the other's still (single: the still).
    void RestoreFocus();
    // The waiting step's input; 1 when a decision was made (its press started).
    int32_t HandleInput();

    bool IsTwoSprite() const { return type == 0 || type == 1; }

    int32_t type = 0;
    int32_t step = kIdle;
    int32_t layer = 2;
    int32_t screen = 0;
    int32_t focus = 0;
    int32_t touched = -1;
    int32_t forcedDecide = 0;
    uint8_t inputEnabled = 1;
    AnimSlotArray sprites;
    float firstPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float secondPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float singlePosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t touchTracking = 0;
    int32_t pointerTracking = 0;

protected:
    // Plays a cue of the menu sound sheet.
    virtual void PlayCue(int32_t cue, int32_t mode);

private:
    void CreateSprite(int32_t index, int32_t sheet, int32_t scene, int32_t pattern, const float position[4]);
    bool IsOn(int32_t sprite, int32_t x, int32_t y) const;
    bool Down(int32_t x, int32_t y);
    bool Lift(int32_t x, int32_t y, bool& decided);
    bool SlidOff(int32_t x, int32_t y) const;
    void Press(int32_t sprite);
    int32_t ChosenSprite() const;
    bool IsReady(int32_t sprite);

    bool m_waitLogged = false;
};

} // namespace Vantor::Velk::Menu
