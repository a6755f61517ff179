#pragma once
// The strategy phase of a round: the players arrange their units into the attack rows while a
// countdown of 30 counts runs. The phase ends on the decide button or at the time-out; the scene
// then settles the quick-decision bonus, closes the arrangement and hands over to the abilities at
// the phase's end (or to the meteor-area cinematic). Main thread only.

#include "game/battle/BattleScene.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class BattleManager;
class StrategyPacketPair;
struct BattleTeam;

class BattleSceneStrategy : public BattleScene {
public:
    // Steps.
    static constexpr int32_t kStepIntro = 0;
    static constexpr int32_t kStepArranging = 1;
    static constexpr int32_t kStepFieldSwitch = 2;
    static constexpr int32_t kStepClosed = 6;
    static constexpr int32_t kStepSettle = 7;
    static constexpr int32_t kStepRecord = 8;
    static constexpr int32_t kStepWait = 9;
    static constexpr int32_t kStepFirstRobot = 10;
    static constexpr int32_t kStepSecondRobot = 11;
    static constexpr int32_t kStepField = 12;
    static constexpr int32_t kStepFieldWait = 13;
    static constexpr int32_t kStepHandOver = 14;
    // The exchange of arrangements in a peer battle.
    static constexpr int32_t kStepSend = 16;
    static constexpr int32_t kStepReceive = 17;
    static constexpr int32_t kStepPlacePeer = 18;
    static constexpr int32_t kStepPeerMoving = 19;
    // The countdown: 30 counts of 90 frames.
    static constexpr int32_t kCounts = 30;
    static constexpr int32_t kFramesPerCount = 90;
    // The intro ends once the shown count is 27 or less (tutorial: the ratio below 29.8).
    static constexpr uint32_t kIntroCount = 27;
    static constexpr float kTutorialIntroRatio = 29.8f;
    static constexpr int32_t kQuickBonus = 499;
    // Offline, a decision with this many frames left or more earns the bonus.
    static constexpr int32_t kQuickFrames = 181;
    static constexpr int32_t kSettleWait = 60;
    // Bit of flags: the decide prompt is up and decisions count.
    static constexpr uint32_t kDecideOpen = 8;

    BattleSceneStrategy();
    ~BattleSceneStrategy() override;

    void Start() override;
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override { Finish(); }

    // The team that earns the quick-decision bonus. Online (both arrangements exchanged) the one that
    // decided with more frames left, equal times by one shared draw (bit 0 set: team 1 on the side
    // flag's machine, team 0 on the other); offline team 0 with kQuickFrames or more left, else 1.
    static int32_t ChooseBonusTeam(bool exchanged, int32_t ownTime, int32_t peerTime, int32_t sideFlag);
    // A normal unit (character kind 0 to 2) in an attack row with stamina left.
    static bool HasAttacker(const BattleTeam& team);
    // Frames left / total frames of the timer; 0 without total frames.
    static float TimeRatio(uint32_t remaining, uint32_t total);
    // The magma's danger line in layout pixels from the top: 180 for level 1, 360 for level 2, -1
    // without magma.
    static int32_t DangerLine(int32_t magmaLevel);
    // A unit whose layout y is not above (greater than) the line stands in the magma.
    static bool IsInMagma(int32_t layoutY, int32_t magmaLevel);
    // Magma strikes only normal units (character kind 0 to 2).
    static bool IsStruckByMagma(int32_t characterKind, int32_t layoutY, int32_t magmaLevel);
    static constexpr int32_t kWarningWindow = 30;
    static constexpr int32_t kMagmaHitWait = 120;

    int32_t GetDecisionTime() const { return m_decisionTime; }
    float GetTimeRatio() const { return m_timeRatio; }
    int32_t GetHurryCalls() const { return m_hurryCalls; }
    uint32_t GetFlags() const { return m_flags; }
    StrategyPacketPair& GetExchange() { return *m_exchange; }
    int32_t GetWarningCues() const { return m_warningCues; }
    int32_t GetMagmaHits() const { return m_magmaHits; }
    // One frame of the magma warning over team 0's units at their layout y (a slot without a unit:
    // kNoUnit).
    static constexpr int32_t kNoUnit = -100000;
    void RunMagmaWarning(int32_t magmaLevel, const std::array<int32_t, 9>& layoutY);

private:
    void Finish();
    bool ReadDecide(BattleManager& manager) const;
    void RunArranging(BattleManager& manager);
    void SettleBonus(BattleManager& manager);
    void RunStep(BattleManager& manager);
    void RunExchange(BattleManager& manager);
    void RunMagma(BattleManager& manager);

    int32_t m_frames = 0;
    int32_t m_waitLength = 0;
    int32_t m_stepAfterWait = 0;
    uint32_t m_flags = 0;
    int32_t m_decisionTime = 0;
    float m_timeRatio = 0.0f;
    int32_t m_hurryCalls = 0;
    bool m_finished = false;
    std::unique_ptr<StrategyPacketPair> m_exchange;
    int32_t m_warnCounter = 0;
    int32_t m_warned = 0;
    std::array<int32_t, 9> m_inDanger{};
    int32_t m_warningCues = 0;
    int32_t m_magmaHits = 0;
};

} // namespace Vantor::Velk
