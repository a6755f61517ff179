#pragma once
// The game system: the one global game-state object. It owns the game-wide services, the three game
// random generators, the two per-player card lists and the battle context, and, once started, the
// particle engine instance "ParticleEngine" and the task system "GameTaskSystem". Main thread only.

#include "game/battle/BattleSession.h"
#include "engine/core/RandomGenerator.h"
#include "game/spine/StarorbState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {
class TaskSystem;
class Camera;
}
namespace Vantor::Kestra {
class EmParticleEngine;
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk::Menu {
class BattleBonusList;
class BonusDraw;
class TextLabelRegistry;
namespace BattleStadium {
class BattleStadiumManager;
}
namespace Vexil {
class VexilManager;
}
} // namespace Vantor::Velk::Menu

namespace Vantor::Velk {

class AvatarStatus;
class BattleContext;
class HardwareInput;
class ItemBox;
class LevelUpReward;
class RewardItemModel;
class MissionPhaseHelper;
class CardDatabase;
class StampMasterTable;

// The session record: a 64-bit value, eight ids, four rows of eight values and five rows of eight ids.
struct SessionRecord {
    int64_t value = 0;
    int32_t ids[8];
    int32_t values[4][8];
    int32_t rowIds[5][8];
};
static_assert(sizeof(SessionRecord) == 328);

// Five 32-bit session counters (a global instance held by the game system).
struct SessionCounters {
    std::array<int32_t, 5> counters{};
    void Clear() { counters.fill(0); }
};

// What the game system takes from the outside at Start (filled by the start-up task). Main thread only.
struct GameSystemStartLinks {
    // The value the hardware layer's third device reports (GameSystem::ReadHardwareValue).
    int32_t hardwareValue = 0;
};

class GameSystem : public BattleSession {
public:
    static constexpr int32_t kHardwareLimit = 300;
    static constexpr std::array<int32_t, 7> kStartCardIds = {80000, 80001, 80002, 80003, 80004, 80005, 80006};
    // The hardware device whose status Start keeps (the credit unit, third in the device table).
    static constexpr int32_t kHardwareValueDevice = 2;
    // The mission row the card registration screen selects by default.
    static constexpr int32_t kDefaultDataRecord = 49;
    // The mission kind whose marked units CheckSelectedRecordUnits looks for.
    static constexpr int32_t kMarkedUnitsKind = 21;

    // Stores the global instance pointer and registers as the battle session; creates the session record,
    // reward model, bonus draw, tournament manager, phase helper, stadium manager, session counters, stamp
    // table and level-up table in this order and takes the process-wide avatar status; battleSeed = clockSeed.
    explicit GameSystem(uint32_t clockSeed);
    // Deletes the owned services in reverse order of creation and releases the avatar status; clears the
    // global instance and the battle session.
    ~GameSystem() override;
    GameSystem(const GameSystem&) = delete;
    GameSystem& operator=(const GameSystem&) = delete;

    // The global instance, or null.
    static GameSystem* GetInstance();

    // The game root's clock fields (not owned; either may be null): the battle reads stepCount and
    // clears clockEnabled while it loads.
    void AttachClock(const int32_t* stepCount, uint8_t* clockEnabled);

    // Start-up (by the start-up task), in the documented order; startState becomes 1. Creates itemBox,
    // characterValues and textLabels, draws the bonus numbers and starts the stamp and level-up table loads.
    void Start(const GameSystemStartLinks& links);
    // Polls the table loads started by Start (by the game root's update while startState is 1): once all
    // three have finished, read or failed (a failed table stays empty), startState becomes 2.
    void FinishStart();
    // Shutdown (by the game root before deletion): deletes textLabels, itemBox and characterValues and
    // releases what Start acquired.
    void Stop();

    // The status that the hardware input's third device reports; 0 when the devices do not exist.
    static int32_t ReadHardwareValue(const HardwareInput& hardware);
    // The same on the process-wide hardware input.
    static int32_t ReadHardwareValue();

    // BattleSession.
    void BeginBattle() override;
    void EndBattle() override;
    BattleContext* GetBattle() override { return battle.get(); }
    int32_t GetSelectedBattleValue() const override { return missionSubSelection; }
    int32_t GetStarorbKind() const override { return starorb.GetKind(); }
    uint32_t GetStarorbBalls() const override { return starorb.GetCollected(); }
    bool IsTournamentBattle() const override { return tournamentPair[0] == 1 && tournamentPair[1] == 1; }
    void SetBattleCamera(int32_t index, Camera* camera) override {
        if (index == 0 || index == 1) {
            battleCameras[static_cast<size_t>(index)] = camera;
        }
    }
    int32_t GetOpponentId() const override { return selectedMission; }
    int32_t GetStageId() const override { return stageId; }
    int32_t GetInputDelay() const override { return inputDelay; }
    Camera* GetSceneCamera() const override;
    const BattleModeFiveRecord* GetModeFiveRecord() const override { return &modeFiveRecord; }
    int32_t GetStepCount() const override;
    void SetClockEnabled(bool enabled) override;

    void ResetSession();
    void ResetSessionRecord();
    // selectedMission = id; missionSubSelection from the card database's table 8 (0 when id < 0 or none).
    void SelectDataRecord(int32_t id);
    // Marks the stamp table's first entry, selects row 49 and clears the session counters.
    void SelectDefaultDataRecord();
    // The kind (byte 12) of the selected table-8 row; -1 without a selection, a loaded database or a row.
    int32_t GetSelectedRecordKind() const;
    // licenceValueA = licenceValueB = 0 (no licence record is kept in this build's player data).
    void LoadLicenceValues();
    // True when the selected row has kind 21 and a unit slot of the battle's team 0 holds a card whose
    // record marks it (non-zero 32-bit value at byte 148); false without a battle or a database.
    bool CheckSelectedRecordUnits() const;
    // In normal play with a logged-in player and a battle that is over: copies the avatar status values
    // and the item box summary into the tournament manager's entry record. Nothing otherwise.
    void FillTournamentEntry();
    bool IsNormalPlay() const { return playMode == 1 && playSubMode == 1; }
    // With a player session: seeds randomGame from the licence record's seed (nothing without the
    // record); without one: from the next draw of randomClock.
    void SeedRandom();
    // The next draw of randomGame; with a player session and its licence record the next draw of
    // randomClock is first stored as the record's seed.
    uint32_t Random();
    // Stores the flag as storyAdvanceBlocked; in hardware event type 3 a set flag also raises the
    // player's event level and a cleared one resets the licence record's current level.
    void SetSessionFlag(bool on);
    // Sets the configuration key "System/DefaltScene" to 0 (before a battle begins).
    static void SetSceneKeyForBattle();

    // Fields, in declaration order.
    std::unique_ptr<BattleContext> battle;
    // Both 1 in a tournament battle.
    int32_t tournamentPair[2] = {0, 0};
    // The cameras the two player views were last drawn with (not owned).
    std::array<Camera*, 2> battleCameras{};
    TaskSystem* gameTaskSystem = nullptr;                     // owned; given back with TaskSystem::Release
    Kestra::EmParticleEngine* particleEngine = nullptr; // owned through the engine manager
    std::array<std::shared_ptr<PlayerCardList>, 2> playerCards;
    // Empties side 1's card list (the battle deck of the opponent), making it when there is none.
    void ClearBattleDeck();
    // Appends a card index to side 1's card list while it has room; false when full.
    bool AppendBattleDeck(int32_t cardIndex);
    // A weak reference to a side's (0 or 1) card list; empty for other sides.
    std::weak_ptr<PlayerCardList> GetSideWeak(int32_t side) const override {
        return side == 0 || side == 1 ? std::weak_ptr<PlayerCardList>(playerCards[static_cast<size_t>(side)])
                                      : std::weak_ptr<PlayerCardList>();
    }
    // The opponent data received for the online stadium: two integers, then the card ids.
    std::shared_ptr<std::vector<int32_t>> opponentData;
    std::weak_ptr<const std::vector<int32_t>> GetOpponentDataWeak() const override { return opponentData; }
    std::shared_ptr<SessionRecord> sessionRecord;
    std::unique_ptr<ItemBox> itemBox;
    std::unique_ptr<RewardItemModel> rewardModel;
    std::unique_ptr<Menu::BattleBonusList> characterValues; // null until Start
    std::unique_ptr<Menu::BonusDraw> smallTable;
    std::unique_ptr<AvatarStatus> avatarStatus; // the avatar status (AvatarStatus::GetInstance while it lives)
    std::unique_ptr<Menu::Vexil::VexilManager> tournament;
    std::unique_ptr<MissionPhaseHelper> phaseHelper;
    std::unique_ptr<Menu::BattleStadium::BattleStadiumManager> stadium;
    std::unique_ptr<SessionCounters> sessionCounters;
    std::unique_ptr<StampMasterTable> stampTable;
    std::unique_ptr<LevelUpReward> levelUp;
    int32_t startState = 0;
    int32_t playMode = 0;
    int32_t playSubMode = 0;
    int32_t selectedMission = -1;
    int32_t missionSubSelection = 0;
    // The play mode 5 record the battle teams read (inactive until the mode's own code fills it).
    BattleModeFiveRecord modeFiveRecord;
    // The stage of the next battle (0 the default stage).
    int32_t stageId = 0;
    // The input-delay setting the clash compensates (4: the current frame).
    int32_t inputDelay = 4;
    int32_t battleSeed = 0;
    uint8_t storyAdvanceBlocked = 0;
    uint8_t modeSelectNetDone = 0;
    int32_t perPlayCount = 0;
    int32_t heroLotteryId = -1;
    uint8_t goodbyeMark = 0;
    int32_t licenceValueA = 0;
    int32_t licenceValueB = 0;
    std::unique_ptr<Menu::TextLabelRegistry> textLabels; // null until Start
    int32_t hardwareValue = 0;
    int32_t hardwareLimit = 0;
    RandomGenerator randomGame;
    RandomGenerator randomClock;
    RandomGenerator randomSpare;
    int32_t firstClockDraw = 0;
    // The mission board: its generator and the seed the mission select reseeds it with.
    RandomGenerator randomMissionBoard;
    uint32_t missionBoardSeed = 0;
    // Set by the battle result, read when a mission is marked cleared.
    uint8_t missionCleared = 0;
    uint8_t missionTopGrade = 0;
    uint8_t missionFlagCondition = 0;
    // The auxiliary state value the stadium missions (series 103) need non-zero.
    int32_t auxiliaryValue = 0;
    // The collectible rule of the next battle.
    StarorbState starorb;

private:
    uint32_t m_clockSeed = 0;
    int32_t m_battleSpritesId = -1;       // registry id held from Start to Stop
    int32_t m_techniqueSpritesId = -1;    // registry id held from Start to Stop
    const int32_t* m_stepCount = nullptr; // not owned
    uint8_t* m_clockEnabled = nullptr;    // not owned
};

// Draw helpers. Both write through the draw context's command context and do nothing when it has no writer.
// Writes (time, 0, 0, 0) into vertex constant register 52; time is the application's game clock in seconds
// (0 without an application).
void UploadTimeConstant(Kestra::EmDrawContext& context);
void UploadTimeConstant(Kestra::EmDrawContext& context, float time);
// Writes vertex register 243 = (0.5, 0.5, 0, 0) and pixel registers 94 = (0, 1, 0, 0), 96 = 0, 97 = (0.1, 0.2, 0, 0),
// 100 = 0 and 101 = 0, one 16-byte vector each.
void UploadDefaultShadingConstants(Kestra::EmDrawContext& context);

} // namespace Vantor::Velk
