#include "game/resource/layout/CountdownTimer.h"

#include "game/resource/SoundManager.h"
#include "game/resource/layout/SpriteSheets.h"

namespace Vantor::Velk {

namespace {

struct CountdownKind {
    int32_t sheet;
    int32_t file;
    int32_t playerType;
    int32_t soundSheet;
    int32_t cueAbove9;
    int32_t cue9OrLess;
};

constexpr CountdownKind kCountdownKinds[2] = {{2, 0, 0, 1, 2, 3}, {2, 5, 1, 4, 225, 226}};

struct CountdownStyle {
    int32_t kind;
    float x;
    float y;
};

constexpr CountdownStyle kCountdownStyles[5] = {
    {0, 1208.0f, 648.0f}, {1, 1166.0f, 666.0f}, {1, 1166.0f, 186.0f}, {1, 1166.0f, 80.0f}, {0, 1208.0f, 615.0f},
};

constexpr const char* kCountdownScenes[CountdownTimer::kSlotCount] = {
    "Timer_Back", "Timer_Figure_10", "Timer_Figure_01", "Timer_Figure_Danger_S", "Timeout"};

const CountdownStyle& CountdownStyleOf(int32_t style) {
    return kCountdownStyles[static_cast<uint32_t>(style) < 5 ? style : 0];
}

} // namespace

CountdownTimer::CountdownTimer(int32_t styleIndex) : style(styleIndex) {
    slots.Allocate(kSlotCount);
    BuildAnims();
}

CountdownTimer::~CountdownTimer() {
    slots.Free();
}

void CountdownTimer::BuildAnims() {
    const CountdownKind& kind = kCountdownKinds[CountdownStyleOf(style).kind];
    int32_t scenes[kSlotCount];
    for (int32_t i = 0; i < kSlotCount; ++i) {
        scenes[i] = FindLayoutScene(kind.sheet, kind.file, kCountdownScenes[i]);
    }
    for (int32_t i = 0; i < kSlotCount; ++i) {
        slots[i].Create(kind.playerType, kind.sheet, kind.file, scenes[i], false);
    }
    SetStylePosition(style);
}

void CountdownTimer::SetStylePosition(int32_t styleIndex) {
    const CountdownStyle& chosen = CountdownStyleOf(styleIndex);
    for (int32_t i = 0; i < slots.Count(); ++i) {
        slots[i].SetOffset(chosen.x, chosen.y, 0.0f);
    }
}

uint32_t CountdownTimer::ShownNumber(uint32_t frames) const {
    return framesPerUnit != 0 ? (frames + framesPerUnit - 1) / framesPerUnit : 0;
}

void CountdownTimer::Start(uint16_t units, uint16_t frames, bool show) {
    if (frames == 0) {
        return; // a unit without frames cannot be shown: nothing changes
    }
    framesPerUnit = frames;
    const uint32_t count = static_cast<uint32_t>(units) * frames;
    if (ShownNumber(count) > 99) {
        return;
    }
    shownRemaining = count;
    remaining = count;
    total = count;
    if (!show) {
        return;
    }
    if ((flags & kShown) == 0) {
        RestartDigits();
        ShowDigits(ShownNumber(remaining));
        SetDigits(ShownNumber(remaining));
        flags |= kShown;
    }
    flags |= kRunning;
}

void CountdownTimer::Show() {
    if ((flags & kShown) == 0) {
        RestartDigits();
        ShowDigits(ShownNumber(remaining));
        SetDigits(ShownNumber(remaining));
        flags |= kShown;
    }
    flags |= kRunning;
}

void CountdownTimer::Hide() {
    flags &= ~kShown;
    for (int32_t i = 0; i < slots.Count(); ++i) {
        slots[i].SetVisible(false);
    }
}

uint32_t CountdownTimer::Tick(int32_t playSound, uint32_t elapsed) {
    const uint32_t oldNumber = ShownNumber(shownRemaining);
    if (remaining != 0) {
        remaining = elapsed > remaining ? 0 : remaining - elapsed;
        if (remaining == 0) {
            flags |= kTimedOut;
        }
    }
    if ((flags & kShown) != 0) {
        const uint32_t newNumber = ShownNumber(remaining);
        if (newNumber != oldNumber) {
            ShowDigits(newNumber);
            SetDigits(newNumber);
            if (playSound == 1) {
                if (SoundManager* sound = SoundManager::GetInstance()) {
                    const CountdownKind& kind = kCountdownKinds[CountdownStyleOf(style).kind];
                    sound->Play(-1, kind.soundSheet, newNumber > 9 ? kind.cueAbove9 : kind.cue9OrLess, 0);
                }
            }
        }
    }
    shownRemaining = remaining;
    return remaining;
}

void CountdownTimer::Update() {
    flags &= ~kTimedOut;
    if ((flags & (kShown | kRunning)) == (kShown | kRunning)) {
        Tick(1, 1);
    }
}

void CountdownTimer::ShowDigits(uint32_t number) {
    const bool digits = number > 9;
    const bool danger = number >= 1 && number <= 9;
    const bool timeout = number == 0;
    const bool visible[kSlotCount] = {digits || danger, digits, digits, danger, timeout};
    for (int32_t i = 0; i < kSlotCount && i < slots.Count(); ++i) {
        slots[i].SetVisible(visible[i]);
    }
}

void CountdownTimer::SetDigits(uint32_t number) {
    if (slots.Count() < kSlotCount) {
        return;
    }
    if (number > 9) {
        slots[1].SetPatternFrame(static_cast<float>(number / 10));
        slots[2].SetPatternFrame(static_cast<float>(number % 10));
    } else if (number >= 1) {
        slots[3].SetPatternFrame(static_cast<float>(number));
    } else {
        slots[4].PlayFrom(-1.0f);
    }
}

void CountdownTimer::RestartDigits() {
    for (int32_t i = 0; i < 3 && i < slots.Count(); ++i) {
        slots[i].PlayFrom(-1.0f);
    }
}

} // namespace Vantor::Velk
