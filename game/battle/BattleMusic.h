#pragma once
// The battle's music and its entry on the button guide bar. The battle first plays the music the
// player assigned to its situation in the BGM settings; otherwise a fixed cue chosen from the play
// mode, the battle kind, the mission and the round. The player's music holds the music (the sound
// manager's BGM lock), so later requests of the battle change nothing; a fixed cue never holds it.
// Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

// What the music choice reads of the game, gathered in one place.
struct BattleMusicInputs {
    int32_t playMode = 0;
    int32_t missionId = -1;       // -1 none
    bool missionExists = false;   // the card database holds the mission
    int32_t missionSeries = -1;
    int32_t missionField1c = 0;   // the mission's battle kind field
    std::array<int32_t, 2> missionSideCues{}; // fields 0x2c and 0x30
    int32_t battleKind = 0;       // the battle context's kind
    int32_t peerBattle = 0;
    int32_t round = 1;
    int32_t creationRoundCount = 5;
    int32_t creationBgmLock = -1; // the created mission's music choice ("bgm_lock")
    int32_t storyBattleKind = 0;
    std::array<int32_t, 2> storyMusic{};
    bool teamBattle = false;
    int32_t teamRecordFlag = 0;
    int32_t musicIndex = 0;
    // The BGM settings' enabled bit of each slot (slots 9 and 10 are decided by creationBgmLock).
    std::array<bool, 32> slotEnabled{};
};

// Where the chosen music goes: the BGM settings' scene music and the sound manager's music slot.
class BattleMusicOutput {
public:
    virtual ~BattleMusicOutput() = default;
    // The music assigned to a BGM setting slot: negative when none played.
    virtual int32_t PlayForScene(int32_t slot) = 0;
    // A cue of music sheet 0 (refused while the music is held).
    virtual void PlayBgm(int32_t cue) = 0;
    virtual void HoldBgm() = 0;
};

constexpr int32_t kBattleMusicFallbackCount = 55;
// The fallback cue of the music index (0..54; the cue of index 0 outside).
int32_t GetBattleMusicFallbackCue(int32_t musicIndex);
// The last round: the created mission's round count in play mode 2, else 5.
int32_t GetBattleMusicLastRound(const BattleMusicInputs& in);
// Slots 9 and 10 by the created mission's music choice (1 and 2), the others by their enabled bit.
bool IsBattleMusicSlotEnabled(const BattleMusicInputs& in, int32_t slot);
// The main and the second music slot of the play mode, -1 none.
int32_t GetBattleMainMusicSlot(const BattleMusicInputs& in);
int32_t GetBattleSecondMusicSlot(const BattleMusicInputs& in);

// Reads the inputs from the running game (defaults where a part of the game is missing).
BattleMusicInputs ReadBattleMusicInputs();

// The main battle music: at the battle start and whenever a cinematic hands back to the battle.
void PlayBattleBgm(const BattleMusicInputs& in, BattleMusicOutput& out);
void PlayBattleBgm();
// The second battle music: the pre-strategy phase and some cinematics.
void PlayBattleSecondBgm(const BattleMusicInputs& in, BattleMusicOutput& out);
void PlayBattleSecondBgm();
// The cue of a side (0 or 1) for the enemy-appearance scene: outside peer battles the mission's
// positive side cue, else 67 (side 0) or 68 (side 1).
int32_t GetBattleSideCue(const BattleMusicInputs& in, int32_t side);
int32_t GetBattleSideCue(int32_t side);
// The battle's items on the button guide bar (enemy-appearance and strategy scenes).
void SetUpBattleGuideBar();

} // namespace Vantor::Velk
