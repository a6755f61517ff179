#pragma once
// The game data manager: the one object, made by the game root at start-up, that owns the game-wide
// members living as long as the game (numbered 1 to 31 in creation order: the party slots, the mission
// edit workspace, the hero-lab state, the hero-town view memory, the story manager, the story tables,
// the play-data front, the master-table holders, the operation guide, the access indicator, the two
// message windows, the online objects, the loading tips, the mission store, the title manager, the
// story scene model cache, the input icon binder and the button guide), that waits for their start-up
// resources, finishes their loading once, steps them every frame, re-creates the per-avatar members for
// a new avatar and destroys everything in reverse order. It also keeps the play mode the screens set
// before a battle.
//
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

namespace Vantor::Velk {

class AccessoryTables;
class BattleSideTables;
class CharaSelectListState;
class CharacterModelResources;
class CreationData;
class CreationMissionStore;
class CreationMissionWorkspace;
class GamepadTextInput;
class HeroLaboMissionManager;
class LoadingTips;
class MessageWindow;
class OnlineBattleFlow;
class OnlineRewardTable;
class PartySlots;
class PlayDataFront;
class PlayerPossessions;
class SceneModelCache;
class StoryDataTables;
class StoryManager;
class TitleManager;
namespace Menu {
class AccessIndicator;
class ButtonGuideBar;
class InputIconBinder;
class MenuOperationGuide;
class OnlineMenuCommon;
} // namespace Menu
class BlankCardTables;
class EditMissionTables;
class EditSealTables;
class HeroTownViewMemory;
class ItemShopTables;
class OnlineTables;
class RewardTables;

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

// What tests ask of the manager: a journal of every member made (true) or destroyed (false) by its
// number, a member whose allocation fails (left null) and a member whose constructor throws.
struct GameDataManagerTestHooks {
    std::function<void(int32_t member, bool created)> journal;
    int32_t failMember = 0;
    int32_t throwMember = 0;
};

class GameDataManager {
public:
    static constexpr int32_t kMemberCount = 31;

    // Creates the possessions and the battle side tables, then members 1 to 31 in order (a member whose
    // allocation fails stays null, logged), sets the play mode, sub-mode and creation battle kind to 0,
    // and starts the start-up loads: both message windows request their frame images and the button
    // guide starts loading its input icon pack. When a member's constructor throws, the members made so
    // far are destroyed in reverse order, the process-wide instance is cleared and the exception passes on.
    GameDataManager();
    // Destroys members 31 down to 1, then the battle side tables and the possessions, and clears the
    // process-wide instance.
    ~GameDataManager();
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;

    // The process-wide instance, or null.
    static GameDataManager* GetInstance();

    // Test hooks (null: none); the caller keeps them alive while managers are made and destroyed.
    static void SetTestHooks(const GameDataManagerTestHooks* hooks);
    // The card editor's start-up check of the edit-card parts, run as the last start-up step; until the
    // card editor installs its own it answers 0. Null restores that.
    static void SetEditCardPartsCheck(std::function<int32_t()> check);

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
    // Creation battle kind, read when the play mode is 2 (0 none, 1 from the mission edit menu, 2 mission
    // play, 3 and 4 my-data plays); the manager only initialises it.
    int32_t GetCreationBattleKind() const { return m_creationBattleKind; }
    void SetCreationBattleKind(int32_t kind) { m_creationBattleKind = kind; }

    // --- Life cycle ---------------------------------------------------------------------------------

    // True when both message windows have their frame files (loaded or failed) and the button guide's
    // input icon pack has nothing to wait for (no file, loaded or failed). The game root's start-up
    // task waits for this before it goes on.
    bool IsReady() const;
    // The one start-up load, after the battle resource categories are loaded: (1) both battle sides'
    // card slot maps to -1, (2) the four play-time counters of the common save block into the play-data
    // front, (3) the accessory tables and their index ranges, (4) the item and shop tables, (5) the
    // message windows' frames, (6) the five seal tables, (7) the blank-card tables, (8) the loading tips
    // table, (9) the button guide's input icon texture set, (10) the card editor's start-up check, whose
    // result it returns.
    int32_t FinishStartupLoad();
    // Once per frame: the message windows, the text entry, the current avatar slot's play time (one frame, up to its
    // limit), the access indicator, the title notices, then the input icon binder takes the device used last (controller
    // glyphs when the pad was used last) and refreshes its icons when that changed.
    void Update();
    // The two story-table release steps of the game root's teardown.
    void ReleaseStoryTables();
    // Deletes and re-creates, one at a time and in this order, members 2, 3, 4, 5, 7, 22, 23, 24 and 25
    // (the avatar creation screens call it for a new avatar).
    void RecreateAvatarData();
    // For sub-modes 1, 2, 3, 4 and 6 sets (on) or clears (off) bit 2, 4, 8, 16 or 32 of the online save
    // block's flag word; with on and any sub-mode but 5 and 7 it also stores the online battle flow's
    // request result (sub-mode 3: the team request's). Sub-modes 5 and 7 change nothing; other sub-modes
    // set no bit. Never saves.
    void SetOnlineModeFlag(bool on);

    // --- Members (null when their allocation failed) -------------------------------------------------

    PartySlots* GetPartySlots() const { return m_partySlots.get(); }
    CreationMissionWorkspace* GetMissionWorkspace() const { return m_missionWorkspace.get(); }
    HeroLaboMissionManager* GetHeroLaboMissions() const { return m_heroLaboMissions.get(); }
    HeroTownViewMemory* GetHeroTownViewMemory() const { return m_heroTownViewMemory.get(); }
    StoryManager* GetStoryManager() const { return m_storyManager.get(); }
    StoryDataTables* GetStoryDataTables() const { return m_storyTables.get(); }
    PlayDataFront* GetPlayDataFront() const { return m_playData.get(); }
    AccessoryTables* GetAccessoryTables() const { return m_accessoryTables.get(); }
    EditMissionTables* GetEditMissionTables() const { return m_editMissionTables.get(); }
    RewardTables* GetRewardTables() const { return m_rewardTables.get(); }
    EditSealTables* GetEditSealTables() const { return m_editSealTables.get(); }
    BlankCardTables* GetBlankCardTables() const { return m_blankCardTables.get(); }
    OnlineTables* GetOnlineTables() const { return m_onlineTables.get(); }
    ItemShopTables* GetItemShopTables() const { return m_itemShopTables.get(); }
    Menu::MenuOperationGuide* GetOperationGuide() const { return m_operationGuide.get(); }
    Menu::AccessIndicator* GetAccessIndicator() const { return m_accessIndicator.get(); }
    MessageWindow* GetCommonWindow() const { return m_commonWindow.get(); }
    MessageWindow* GetNoticeWindow() const { return m_noticeWindow.get(); }
    GamepadTextInput* GetTextInput() const { return m_textInput.get(); }
    CharaSelectListState* GetCharaSelectListState() const { return m_charaSelectList.get(); }
    CharacterModelResources* GetCharacterModelResources() const { return m_characterModels.get(); }
    OnlineBattleFlow* GetOnlineBattleFlow() const { return m_onlineBattleFlow.get(); }
    OnlineRewardTable* GetOnlineRewardTable() const { return m_onlineRewards.get(); }
    Menu::OnlineMenuCommon* GetOnlineMenuCommon() const { return m_onlineMenuCommon.get(); }
    LoadingTips* GetLoadingTips() const { return m_loadingTips.get(); }
    CreationMissionStore* GetCreationMissionStore() const { return m_missionStore.get(); }
    TitleManager* GetTitleManager() const { return m_titleManager.get(); }
    SceneModelCache* GetSceneModelCache() const { return m_sceneModels.get(); }
    Menu::InputIconBinder* GetInputIconBinder() const { return m_inputIconBinder.get(); }
    Menu::ButtonGuideBar* GetButtonGuide() const { return m_buttonGuide.get(); }
    // Outside the numbered members: the live possessions (made first, destroyed last, kept for a new
    // avatar), the creation data and the battle side tables.
    PlayerPossessions* GetPossessions() const { return m_possessions.get(); }
    CreationData* GetCreationData() const { return m_creation.get(); }
    BattleSideTables* GetBattleSideTables() const { return m_battleSides.get(); }

private:
    template <class Member> void MakeMember(std::unique_ptr<Member>& slot, int32_t number);
    template <class Member> void DropMember(std::unique_ptr<Member>& slot, int32_t number);
    void MakeMembers();
    void DropMembers();

    int32_t m_playMode = 0;
    int32_t m_subMode = 0;
    int32_t m_subModeValue = 0;
    int32_t m_stayInMode = 0;
    int32_t m_returnKind = 0;
    int32_t m_creationBattleKind = 0;

    std::unique_ptr<PlayerPossessions> m_possessions;
    std::unique_ptr<CreationData> m_creation;
    std::unique_ptr<BattleSideTables> m_battleSides;
    // Members 1 to 31 (8: no object).
    std::unique_ptr<PartySlots> m_partySlots;                     // 1
    std::unique_ptr<CreationMissionWorkspace> m_missionWorkspace; // 2
    std::unique_ptr<HeroLaboMissionManager> m_heroLaboMissions;   // 3
    std::unique_ptr<HeroTownViewMemory> m_heroTownViewMemory;     // 4
    std::unique_ptr<StoryManager> m_storyManager;                 // 5
    std::unique_ptr<StoryDataTables> m_storyTables;               // 6
    std::unique_ptr<PlayDataFront> m_playData;                    // 7
    std::unique_ptr<AccessoryTables> m_accessoryTables;           // 9
    std::unique_ptr<EditMissionTables> m_editMissionTables;       // 10
    std::unique_ptr<RewardTables> m_rewardTables;                 // 11
    std::unique_ptr<EditSealTables> m_editSealTables;             // 12
    std::unique_ptr<BlankCardTables> m_blankCardTables;           // 13
    std::unique_ptr<OnlineTables> m_onlineTables;                 // 14
    std::unique_ptr<ItemShopTables> m_itemShopTables;             // 15
    std::unique_ptr<Menu::MenuOperationGuide> m_operationGuide;   // 16
    std::unique_ptr<Menu::AccessIndicator> m_accessIndicator;     // 17
    std::unique_ptr<MessageWindow> m_commonWindow;                // 18
    std::unique_ptr<MessageWindow> m_noticeWindow;                // 19
    std::unique_ptr<GamepadTextInput> m_textInput;                // 20
    std::unique_ptr<CharaSelectListState> m_charaSelectList;      // 21
    std::unique_ptr<CharacterModelResources> m_characterModels;   // 22
    std::unique_ptr<OnlineBattleFlow> m_onlineBattleFlow;         // 23
    std::unique_ptr<OnlineRewardTable> m_onlineRewards;           // 24
    std::unique_ptr<Menu::OnlineMenuCommon> m_onlineMenuCommon;   // 25
    std::unique_ptr<LoadingTips> m_loadingTips;                   // 26
    std::unique_ptr<CreationMissionStore> m_missionStore;         // 27
    std::unique_ptr<TitleManager> m_titleManager;                 // 28
    std::unique_ptr<SceneModelCache> m_sceneModels;               // 29
    std::unique_ptr<Menu::InputIconBinder> m_inputIconBinder;     // 30
    std::unique_ptr<Menu::ButtonGuideBar> m_buttonGuide;          // 31
};

} // namespace Vantor::Velk
