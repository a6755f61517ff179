#pragma once
// The battle load sequence's view of the game: the game system implements it and registers itself, so
// that the battle subsystem can begin and end battles without depending on the game spine.

#include "game/battle/PlayerCardList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {
class Camera;
}

namespace Vantor::Velk {

class BattleContext;

// The play mode 5 record as far as the battle teams read it: whether it is active and the kind of its
// current entry (hasEntry false: no entry).
struct BattleModeFiveRecord {
    bool active = false;
    bool hasEntry = false;
    int32_t entryKind = 0;
};

class BattleSession {
public:
    virtual ~BattleSession() = default;
    // Creates the battle context and begins its battle.
    virtual void BeginBattle() = 0;
    // Keeps the shared battle seed and deletes the battle context.
    virtual void EndBattle() = 0;
    // The current battle context, or null outside a battle.
    virtual BattleContext* GetBattle() = 0;
    // The battle value copied from the selected battle data record (0 when none); it picks the
    // special stages.
    virtual int32_t GetSelectedBattleValue() const = 0;
    // The game's battle camera slot of a player view (0 or 1): the camera that view was drawn with
    // last (not owned; null clears).
    virtual void SetBattleCamera(int32_t index, Camera* camera) = 0;
    // True in a tournament battle (the game's two tournament values both 1).
    virtual bool IsTournamentBattle() const = 0;
    // A weak reference to a side's (0 or 1) deck list; empty for other sides.
    virtual std::weak_ptr<PlayerCardList> GetSideWeak(int32_t /*side*/) const { return {}; }
    // The opponent data received for the online stadium (two integers, then the card ids), or none.
    virtual std::weak_ptr<const std::vector<int32_t>> GetOpponentDataWeak() const { return {}; }
    // The stage id of the battle (0 the default stage).
    virtual int32_t GetStageId() const { return 0; }
    // The input-delay setting the clash compensates (4 at start: the current frame's value).
    virtual int32_t GetInputDelay() const { return 4; }
    // The scene camera overlays borrow (the game's shared default camera), or null.
    virtual Camera* GetSceneCamera() const { return nullptr; }
    // The opponent id of the battle: the selected mission record's id (-1 none).
    virtual int32_t GetOpponentId() const { return -1; }
    // True while the opponent's card positions arrive as recorded points per round (the game's two
    // remote-opponent flags both set).
    virtual bool IsRemoteOpponentMode() const { return false; }
    // The recorded point (normalised x, y) of the opponent's slot 0-8 in a round from 1; false when
    // none was received.
    virtual bool GetRecordedPoint(int32_t /*round*/, int32_t /*slot*/, float /*out*/[2]) const { return false; }
    // The three robot appearance bytes of the peer's received record; false when none was received.
    virtual bool GetPeerAppearance(uint8_t /*out*/[3]) const { return false; }
    // The hit points the play mode's record gives side 1 (0 or below: none).
    virtual int32_t GetModeRecordHitPoints() const { return 0; }
    // The play mode 5 record (held by the game), or null when the game keeps none.
    virtual const BattleModeFiveRecord* GetModeFiveRecord() const { return nullptr; }
    // The battle-table entry of the battle (-1 none) and that entry's level (0 without an entry).
    virtual int32_t GetBattleId() const { return -1; }
    virtual int32_t GetBattleLevel() const { return 0; }
    // The collectible rule of the battle: its kind (0 none) and the offered set (bit k = number k + 1).
    virtual int32_t GetStarorbKind() const { return 0; }
    virtual uint32_t GetStarorbBalls() const { return 0; }
    // True when the battle opens with the avatar's transformation.
    virtual bool IsAvatarTransformBattle() const { return false; }
    // True in a tutorial battle (the game's tutorial-battle flag).
    virtual bool IsTutorialBattle() const { return false; }
    // The kind of the battle-table entry (-1 none), its tutorial-off flag (also set by the game's
    // guide rules), and the battle's first-battle value (0 in the player's very first battle).
    virtual int32_t GetBattleKind() const { return -1; }
    virtual bool IsBattleTutorialOff() const { return false; }
    virtual int32_t GetFirstBattleValue() const { return 1; }
    // The cabinet's hardware series ("$HW/GAME_SERIES" / 100; 0 unknown).
    virtual int32_t GetHardwareSeries() const { return 0; }
    // The opponent's number the entry shows (0 none) and a story value by id (0 unset).
    virtual int32_t GetOpponentNumber() const { return 0; }
    virtual int32_t GetStoryValue(int32_t /*id*/) const { return 0; }
    // The game root's fixed-step clock: steps of this frame (1 when unknown).
    virtual int32_t GetStepCount() const = 0;
    // Sets or clears the game root's clockEnabled.
    virtual void SetClockEnabled(bool enabled) = 0;

    // The registered session, or null. Main thread only.
    static BattleSession* GetInstance();
    // Registers a session (null clears); the caller keeps ownership.
    static void SetInstance(BattleSession* session);
};

} // namespace Vantor::Velk
