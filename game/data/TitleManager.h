#pragma once
// Titles: honorifics the player earns by reaching goals (battles fought with an avatar race, wishes
// made, cards registered, online ranks, ...). The title manager knows each title's fixed goal, tests
// the goals when the events that feed them happen, awards titles into the title save block (owned and
// new bits) and queues each newly awarded title for its on-screen notice. Title ids run 0..223; title 0
// is owned from the start. Saving is the callers' duty (save-mask bit 4096) except where an operation
// says it requests it. Without the title save block nothing is counted or awarded. One instance (member
// of the game data manager); the constructor makes it the process-wide instance and the destructor
// clears it. Main thread only.

#include "game/data/TitleTexture.h"
#include "game/resource/layout/LayoutAnimSlot.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Vantor::Velk {

class TitleManager {
public:
    static constexpr int32_t kTitleCount = 224;
    static constexpr uint32_t kSaveBit = 0x1000;

    TitleManager();
    ~TitleManager();
    TitleManager(const TitleManager&) = delete;
    TitleManager& operator=(const TitleManager&) = delete;

    static TitleManager* GetInstance();

    // Queues the title and sets its owned and new bits; nothing for an owned title. An id outside
    // 0..223 is refused (logged). True when it was awarded.
    bool Award(int32_t titleId);
    bool IsOwned(int32_t titleId) const;
    bool IsNew(int32_t titleId) const;
    // The "%3d/%d" progress of the title's group (the value capped at the goal, then the goal), or empty
    // for a group without progress text or an id outside every group. Titles 16-23: empty once owned,
    // and asking also awards the lower titles of that group whose goal is met.
    std::string GetProgressText(int32_t titleId);
    // Runs the goal test of the group holding the title: awards every title of the group whose goal is
    // met. True when it awarded at least one.
    bool TestGroup(int32_t titleId);

    // --- Battles ------------------------------------------------------------------------------------

    // The battle load task starts counting (per-battle count 0) and the clean-up stops it.
    void StartBattleCount();
    void StopBattleCount() { m_counting = false; }
    bool IsCounting() const { return m_counting; }
    // The battle timer's bonus event: the per-battle count grows and titles 4-5 are tested.
    void CountBattleBonus();
    // The win scene, once per battle while counting: the race battle counter (titles 16-23), the
    // user-made mission battles (53-56), the mission-clear bit (57-68), the online battles (73-76, and
    // 94-95 in sub-mode 4), the online result count (80-82) and the team bonus battles (89-91). Never
    // saves.
    void OnBattleEnd(bool won);

    // --- Counters other screens raise -------------------------------------------------------------

    // The wish scene: one more wish, titles 1-3, save.
    void CountWish();
    // The score scene, while counting: bonus A (titles 6-9), bonus B in play mode 1 (36-39), bonus C (45-48).
    void CountScoreBonusA();
    void CountScoreBonusB();
    void CountScoreBonusC();
    // The card editor after a saved card: titles 69-72, save when awarded.
    void CountSavedCard();
    // The mission play screens: one more shared mission played, titles 49-52, save when awarded.
    void CountMissionPlay();
    // The online menus: the result count (tested at the next battle end); a new best rank (1..254, lower
    // is better; stored and titles 92-93 tested when lower than the stored one); achievement bit n (n < 32,
    // titles 96-107).
    void CountOnlineResult();
    void SetBestRank(int32_t rank);
    void SetOnlineAchievement(int32_t bit);
    // The online result screen: the tests of titles 77-79 and 83-87.
    void TestOnlineCounts();
    // The player record: a growth entry became complete (1-22, 102, 105 count): titles 32-35, save when
    // awarded.
    void MarkCompletion(int32_t entry);
    // The wish scene: the title of the current avatar's race (24 + {0, 4, 1, 3, 2, 5, 6, 7}[race]). False
    // when owned or the race is outside 0..7 (logged).
    bool AwardRaceTitle();

    // The titles awaiting their notice, oldest first.
    const std::deque<int32_t>& GetQueue() const { return m_queue; }

    // Once per frame: shows the title at the head of the queue, one after another. The picture is
    // requested first; once its file is loaded (or has failed: then without a picture) the picture
    // animation and the banner start together with the notice sound; when the banner has played, the
    // title leaves the queue and the picture is given back. A banner that cannot be made counts as played.
    void Update();
    bool IsPictureRequested() const { return m_pictureRequested; }
    const LayoutAnimSlot& GetPictureSlot() const { return m_pictureSlot; }
    const LayoutAnimSlot& GetBanner() const { return m_banner; }

private:
    bool TestGroupRange(int32_t first, int32_t last, bool forWonBattle);
    void SaveTitles();

    std::deque<int32_t> m_queue;
    TitleTexture m_picture;
    bool m_pictureRequested = false;
    bool m_bannerShown = false;
    LayoutAnimSlot m_pictureSlot;
    LayoutAnimSlot m_banner;
    bool m_counting = false;
    int32_t m_battleCount = 0;
};

} // namespace Vantor::Velk
