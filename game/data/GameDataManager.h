#pragma once
// The game data manager: the one object, made by the game root at start-up, that owns the game-wide data
// holders living as long as the game (the accessory tables, the item look-ups, the seal tables, and the
// members other folders attach), and that keeps the play mode the screens set before a battle.
//
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class AccessoryTables;
class CreationData;
class PartySlots;
class PlayDataFront;
class PlayerPossessions;
namespace Menu {
class AccessIndicator;
}

// Play modes: which kind of game the player is in when a battle starts.
enum class PlayMode : int32_t {
    None = 0,          // reset by several screens when they leave
    MissionSelect = 1, // the mission select scene (and the card log-in scene)
    Creation = 2,      // card editor, mission editor, played user-made missions
    StoryStep = 3,
    OnlineStadium = 4, // the sub-mode says which stadium screen
    HeroLab = 5,
    StoryBoard = 6,
};

// Sub-modes of the online stadium (play mode 4).
enum class OnlineSubMode : int32_t {
    None = 0,
    Regular = 1,
    Gachi = 2,
    Team = 3,
    DeckRandom = 4,
    Friend = 5,
    Fes = 6,
    Local = 7,
};

// A member of the manager that another folder owns (message windows, the input icon pack, the story
// tables, the play-data front, ...). The manager owns the attached object, asks it whether its start-up
// resources are loaded, finishes its loading once, steps it every frame and releases its story tables
// at teardown. Every operation has a do-nothing default.
class GameDataManagerMember {
public:
    virtual ~GameDataManagerMember() = default;
    // True when the member's start-up resources are loaded (or failed: a failed optional resource counts
    // as finished). The manager is ready only when every member is.
    virtual bool IsReady() const { return true; }
    // The member's part of the one start-up load, in attach order.
    virtual void FinishStartupLoad() {}
    // Once per frame, in attach order.
    virtual void Update() {}
    // The two story-table release steps of the game root's teardown (step 0, then step 1).
    virtual void ReleaseStoryTables(int32_t /*step*/) {}
    // Drops per-avatar state when a new avatar is made.
    virtual void RecreateAvatarData() {}
};

class GameDataManager {
public:
    // Creates the owned holders and becomes the process-wide instance. Play mode, sub-mode, the value
    // after it and the screen values start at 0.
    GameDataManager();
    // Destroys the attached members (last attached first), then the owned holders, and clears the
    // process-wide instance.
    ~GameDataManager();
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;

    // The process-wide instance, or null.
    static GameDataManager* GetInstance();

    // --- Play mode --------------------------------------------------------------------------------

    int32_t GetPlayMode() const { return m_playMode; }
    void SetPlayMode(int32_t mode) { m_playMode = mode; }
    void SetPlayMode(PlayMode mode) { m_playMode = static_cast<int32_t>(mode); }
    // Sub-mode, read when the play mode is 4, and the 32-bit value kept after it.
    int32_t GetSubMode() const { return m_subMode; }
    void SetSubMode(int32_t subMode) { m_subMode = subMode; }
    int32_t GetSubModeValue() const { return m_subModeValue; }
    void SetSubModeValue(int32_t value) { m_subModeValue = value; }
    // Clears the sub-mode and the value after it together.
    void ClearSubMode();
    // True exactly for play mode 4 with sub-mode 3 (the online team battle).
    bool IsOnlineSubMode3() const;

    // Non-zero: the save screen after a stadium battle returns to the mode's own screen.
    int32_t GetStayInMode() const { return m_stayInMode; }
    void SetStayInMode(int32_t flag) { m_stayInMode = flag; }
    // Where a battle returns to: 1 hero town, 2 and 3 stadium top; 0 none.
    int32_t GetReturnKind() const { return m_returnKind; }
    void SetReturnKind(int32_t kind) { m_returnKind = kind; }
    // Creation battle kind, read when the play mode is 2 (0 none, 2 mission play, 3 and 4 my-data plays).
    int32_t GetCreationBattleKind() const { return m_creationBattleKind; }
    void SetCreationBattleKind(int32_t kind) { m_creationBattleKind = kind; }
    // A choice carried from one screen to the next; the manager only initialises it.
    int32_t GetScreenValue() const { return m_screenValue; }
    void SetScreenValue(int32_t value) { m_screenValue = value; }

    // --- Life cycle ---------------------------------------------------------------------------------

    // True when every attached member reports its start-up resources loaded (true with none attached).
    // The game root's start-up task waits for this before it goes on.
    bool IsReady() const;
    // The one start-up load, after the battle resource categories are loaded: copies the four play-time
    // counters of the common save block (when one exists) into the play-data front, loads the accessory
    // tables and computes their index ranges, then lets every attached member finish its loading in
    // attach order. Returns 0.
    int32_t FinishStartupLoad();
    // Once per frame: the current avatar slot's play time grows by one frame (up to its limit), then
    // every attached member is stepped in attach order.
    void Update();
    // The two story-table release steps of the game root's teardown: every member's step 0, then every
    // member's step 1.
    void ReleaseStoryTables();
    // Re-creates the play-data front (fresh, all counters 0) and lets every attached member drop its
    // per-avatar state (the avatar creation screens).
    void RecreateAvatarData();

    // Attaches a member (owned from here on; null is ignored). Members are destroyed in reverse order.
    void AttachMember(std::unique_ptr<GameDataManagerMember> member);
    size_t GetMemberCount() const { return m_members.size(); }

    // The accessory tables the manager owns (never null while the manager lives).
    AccessoryTables* GetAccessoryTables() const { return m_accessoryTables.get(); }
    // The play-data front the manager owns (never null while the manager lives).
    PlayDataFront* GetPlayDataFront() const { return m_playData.get(); }
    // The live play data, the creation data, the team-battle roster and the access indicator the
    // manager owns and registers (never null while the manager lives).
    PlayerPossessions* GetPossessions() const { return m_possessions.get(); }
    CreationData* GetCreationData() const { return m_creation.get(); }
    PartySlots* GetPartySlots() const { return m_partySlots.get(); }
    Menu::AccessIndicator* GetAccessIndicator() const { return m_accessIndicator.get(); }

private:
    int32_t m_playMode = 0;
    int32_t m_subMode = 0;
    int32_t m_subModeValue = 0;
    int32_t m_stayInMode = 0;
    int32_t m_returnKind = 0;
    int32_t m_creationBattleKind = 0;
    int32_t m_screenValue = 0;
    std::unique_ptr<AccessoryTables> m_accessoryTables;
    std::unique_ptr<PlayerPossessions> m_possessions;
    std::unique_ptr<CreationData> m_creation;
    std::unique_ptr<PartySlots> m_partySlots;
    std::unique_ptr<Menu::AccessIndicator> m_accessIndicator;
    std::unique_ptr<PlayDataFront> m_playData;
    std::vector<std::unique_ptr<GameDataManagerMember>> m_members;
};

} // namespace Vantor::Velk
