#pragma once
// Test support: a battle session that registers itself, begins and ends battle contexts, answers one
// step per frame and a settable selected battle value, and ignores the clock.

#include "game/battle/BattleContext.h"
#include "game/battle/BattleSession.h"

#include <map>
#include <memory>
#include <utility>

namespace Vantor::Velk::TestSupport {

class SimpleBattleSession : public BattleSession {
public:
    SimpleBattleSession() { BattleSession::SetInstance(this); }
    ~SimpleBattleSession() override { BattleSession::SetInstance(nullptr); }
    void BeginBattle() override { battle = std::make_unique<BattleContext>(); }
    void EndBattle() override { battle.reset(); }
    BattleContext* GetBattle() override { return battle.get(); }
    int32_t GetStepCount() const override { return 1; }
    int32_t GetSelectedBattleValue() const override { return selectedBattleValue; }
    void SetBattleCamera(int32_t index, Vantor::Camera* camera) override {
        if (index == 0 || index == 1) {
            battleCameras[index] = camera;
        }
    }
    void SetClockEnabled(bool) override {}
    std::weak_ptr<PlayerCardList> GetSideWeak(int32_t side) const override {
        return side == 0 || side == 1 ? std::weak_ptr<PlayerCardList>(decks[side]) : std::weak_ptr<PlayerCardList>();
    }
    std::weak_ptr<const std::vector<int32_t>> GetOpponentDataWeak() const override { return opponentData; }
    int32_t GetOpponentId() const override { return opponentId; }
    int32_t GetInputDelay() const override { return inputDelay; }
    bool IsRemoteOpponentMode() const override { return remoteOpponent; }
    bool GetRecordedPoint(int32_t round, int32_t slot, float out[2]) const override {
        const auto found = recordedPoints.find({round, slot});
        if (found == recordedPoints.end()) {
            return false;
        }
        out[0] = found->second.first;
        out[1] = found->second.second;
        return true;
    }
    int32_t GetModeRecordHitPoints() const override { return modeRecordHitPoints; }
    const BattleModeFiveRecord* GetModeFiveRecord() const override { return &modeFiveRecord; }

    int32_t GetBattleId() const override { return battleId; }
    int32_t GetBattleLevel() const override { return battleLevel; }
    int32_t GetStarorbKind() const override { return starorbKind; }
    uint32_t GetStarorbBalls() const override { return starorbBalls; }
    bool IsAvatarTransformBattle() const override { return avatarTransform; }
    bool IsTutorialBattle() const override { return tutorialBattle; }
    int32_t GetBattleKind() const override { return battleKind; }
    bool IsBattleTutorialOff() const override { return battleTutorialOff; }
    int32_t GetFirstBattleValue() const override { return firstBattleValue; }
    int32_t GetHardwareSeries() const override { return hardwareSeries; }
    int32_t GetOpponentNumber() const override { return opponentNumber; }
    int32_t GetStoryValue(int32_t id) const override {
        const auto found = storyValues.find(id);
        return found != storyValues.end() ? found->second : 0;
    }
    int32_t opponentNumber = 0;
    std::map<int32_t, int32_t> storyValues;
    int32_t battleKind = -1;
    bool battleTutorialOff = false;
    int32_t firstBattleValue = 1;
    int32_t hardwareSeries = 0;
    int32_t battleId = -1;
    int32_t battleLevel = 0;
    int32_t starorbKind = 0;
    uint32_t starorbBalls = 0;
    bool avatarTransform = false;
    bool tutorialBattle = false;

    bool remoteOpponent = false;
    // (round, slot) -> (x, y).
    std::map<std::pair<int32_t, int32_t>, std::pair<float, float>> recordedPoints;
    int32_t modeRecordHitPoints = 0;
    BattleModeFiveRecord modeFiveRecord;

    std::shared_ptr<PlayerCardList> decks[2] = {std::make_shared<PlayerCardList>(),
                                                std::make_shared<PlayerCardList>()};
    std::shared_ptr<std::vector<int32_t>> opponentData;
    int32_t opponentId = -1;
    int32_t inputDelay = 4;

    std::unique_ptr<BattleContext> battle;
    bool IsTournamentBattle() const override { return tournament; }
    int32_t selectedBattleValue = 0;
    bool tournament = false;
    Vantor::Camera* battleCameras[2] = {nullptr, nullptr};
};

} // namespace Vantor::Velk::TestSupport
