#pragma once
// The first scene of every battle: player 1's entry form, then player 2's (the enemy line-up, a
// special unit or a boss entry), the enemy unit plates, the opponent's number, the side banners with
// the entry voice and the battle goal plate, on a timing of four stages that a skip may cut short.
// Meanwhile it requests the battle start scene and hands over to it once that scene is ready. The
// scene never sets a done flag of its own. Main thread only.

#include "game/battle/BattleScene.h"
#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class BattleManager;
class FormPlayer;
struct BattleTeam;

class BattleSceneEnemyAppear : public BattleScene {
public:
    enum State : int32_t { kEntryForm = 0, kEndForm = 1, kTalk = 2, kHandOver = 3 };
    static constexpr int32_t kUnitAnims = 25;
    static constexpr int32_t kPlateRow = 0;
    static constexpr int32_t kPictureRow = 9;
    static constexpr int32_t kNumberLabel = 18;
    static constexpr int32_t kFirstDigit = 19;
    static constexpr int32_t kDigitCount = 6;
    static constexpr int32_t kEntryLayoutFile = 16;
    static constexpr const char* kFormFolder = "resource/form/scene/battle/demo/etc/cmn/entry/";

    // One row of the timing table: start and duration of the banner, plate and goal stages.
    struct Timing {
        int32_t bannerTime;
        int32_t bannerLength;
        int32_t plateTime;
        int32_t plateLength;
        int32_t goalTime;
        int32_t goalLength;
    };
    // The row of entry kind 0..3 (no boss; player 1 with a special unit; the two bosses).
    static const Timing& TimingOf(int32_t entryKind);
    // The end form's file: with a boss its entry form; else "ki" for an odd count n of player 2's
    // units, "gu" for an even one, "_b" with a special unit.
    static std::string EndFormPath(int32_t bossKind, bool special, int32_t n);
    // The layout scene of an enemy unit plate (picture false) or character picture for running
    // number i and parity p.
    static int32_t UnitPlateScene(int32_t i, int32_t parity, bool picture);
    // The size index of an opponent number: 0 up to 100, 1 up to 1000, else 2.
    static int32_t OpponentSizeIndex(int32_t number);
    // The digits of an opponent number, most significant first; numbers past six digits show 999999.
    static std::vector<int32_t> OpponentDigits(int32_t number);
    // The entry music's cue outside the mission mode: a live battle 99, boss 0 152, boss 1 177, else
    // by the battle's level.
    static int32_t EntryBgmCue(bool live, int32_t bossNumber, int32_t level);
    // The entry voice cue of a side: the battle's own when positive outside network battles, else 67
    // or 68.
    static int32_t EntryVoiceCue(int32_t side, int32_t battleCue, bool network);

    BattleSceneEnemyAppear();
    ~BattleSceneEnemyAppear() override;

    // Loads both forms, binds the units, makes the unit plates and sets the timing.
    void Prepare() override;
    // 0 until both forms are ready; then places them and, with a boss, moves the stage times past the
    // entry form once.
    int32_t IsReady() override;
    // Entry music, the start scene requested, field view on, auras, the guide bar.
    void Start() override;
    void Update() override;
    void OnTerminate(BattleScene* successor) override;

    int32_t GetState() const { return m_state; }
    int32_t GetStage() const { return m_stage; }
    int32_t GetTotalFrame() const { return m_totalFrame; }
    int32_t GetEntryKind() const { return m_entryKind; }
    const Timing& GetTimes() const { return m_times; }
    int32_t GetStageEnd() const { return m_stageEnd; }
    const std::string& GetEntryFormPath() const { return m_entryPath; }
    const std::string& GetEndFormPath() const { return m_endPath; }
    int32_t GetPlateParity() const { return m_parity; }
    LayoutAnimHandle GetUnitAnim(int32_t index) const { return m_unitAnims[static_cast<size_t>(index)]; }
    LayoutAnimHandle GetBanner(int32_t index) const { return m_banners[static_cast<size_t>(index & 1)]; }
    bool HasSpecialEntry() const { return m_specialEntry; }
    // The two form players (null for a form that could not be added).
    FormPlayer* GetEntryForm() const { return m_entryForm.get(); }
    FormPlayer* GetEndForm() const { return m_endForm.get(); }
    // Lengths of the two forms in whole frames (0 for a form that could not be added).
    int32_t GetEntryLength() const;
    int32_t GetEndLength() const;

private:
    void CreateUnitPlate(const BattleTeam& team, int32_t slot, int32_t i, int32_t parity);
    void CreateSpecialPlates(const BattleTeam& team, int32_t slot, int32_t plateValue);
    void CreateOpponentNumber(int32_t presentCount);
    void ShowSideBanners(bool show);
    void ShowBattleGoal(bool show);
    void HideUnitAnims();
    void ShowUnitAnims();
    void UpdateStages(BattleManager& manager);
    bool ReadSkip(BattleManager& manager) const;
    void SetEntryFrame(int32_t frame);
    void SetEndFrame(int32_t frame);
    void PlayEntryBgm();

    int32_t m_state = kEntryForm;
    std::unique_ptr<FormPlayer> m_entryForm;
    std::unique_ptr<FormPlayer> m_endForm;
    int32_t m_entryFrame = 0;
    int32_t m_endFrame = 0;
    int32_t m_totalFrame = 0;
    Timing m_times{};
    int32_t m_stageEnd = 0;
    int32_t m_stage = 0;
    int32_t m_bossSlot = -1;
    int32_t m_bossKind = 0;
    int32_t m_entryKind = 0;
    int32_t m_parity = 0;
    std::array<LayoutAnimHandle, 2> m_banners{};
    std::array<LayoutAnimHandle, kUnitAnims> m_unitAnims{};
    bool m_specialEntry = false;
    bool m_finished = false;
    bool m_talkShown = false;
    std::string m_entryPath;
    std::string m_endPath;
};

} // namespace Vantor::Velk
