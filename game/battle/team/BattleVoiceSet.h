#pragma once
// The battle's announcer voices: a voice set is a group of alternative voice lists for one event;
// playing a set picks one list (given, or drawn from the battle's generator) and queues all its cues
// in the voice playback slot. The sets live in one constant bank of 14 sets. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

// The cue ids of one voice list (cue sheet slot 15), played in order.
struct BattleVoiceList {
    const int32_t* cues = nullptr;
    uint32_t count = 0;
};

struct BattleVoiceSet {
    static constexpr int32_t kCueSheet = 15;
    static constexpr int32_t kSetCount = 14;

    const BattleVoiceList* lists = nullptr;
    uint32_t listCount = 0;

    // Plays set 0..13 of the bank (another set does nothing, logged): list index when below the list
    // count, else list 0; index -1 draws a list from the battle generator for a set of two or more
    // lists. The voice slot is stopped and emptied first, also for an empty list. With flag, bit 0
    // of the audio flag word is cleared around each cue's call.
    static void Play(int32_t set, int32_t index, int32_t flag);
    // The list Play chooses (drawing for index -1 as Play does).
    static int32_t ChooseList(int32_t set, int32_t index);
};

struct BattleVoiceBank {
    const BattleVoiceSet* sets = nullptr;
    uint32_t setCount = 0;
};

// The bank (one exists; the scenes' rotating index always comes back to it).
const BattleVoiceBank& GetBattleVoiceBank();

// One of the ability activation voices: set 13, list (flag ? 1 : 0) + 2 x a draw of the global
// generator modulo 2.
void PlayAbilityVoice(int32_t flag);

} // namespace Vantor::Velk
