#pragma once
// The scene that opens every round: shows the round number for both players, resets both teams for
// the round, brings up the plates, plays the round jingle and the announcer's round voice, installs
// the round's tutorial scene and, in a peer battle, holds the switch until both peers announced the
// same round. Main thread only.

#include "game/battle/BattleScene.h"
#include "game/battle/scene/ScenePeerMessage.h"
#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class BattleManager;

// The round announcement both peers exchange: packet type 2, 32 bytes, the round (1-based) at 24.
class RoundCallPacketPair : public ScenePeerMessage {
public:
    static constexpr int32_t kType = 2;
    static constexpr uint32_t kSize = 32;
    static constexpr size_t kRoundOffset = 24;

    RoundCallPacketPair() : ScenePeerMessage(kType, kSize) {}
    void SendRound(int32_t round);
    int32_t GetReceivedRound() const { return Incoming().Read<int32_t>(kRoundOffset); }
};

class BattleSceneRoundCall : public BattleScene {
public:
    // The layout file and scene of the round number on the battle sheet.
    static constexpr int32_t kRoundLayoutFile = 3;
    static constexpr const char* kRoundSceneName = "Ana_Round";

    BattleSceneRoundCall();
    ~BattleSceneRoundCall() override;

    void Start() override;
    // Switches to the tutorial scene once both round layouts finished, both peers announced this
    // round, the tutorial scene is ready and a team battle's members arrived.
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override {}

    int32_t GetRound() const { return m_round; }
    LayoutAnimHandle GetRoundLayout(int32_t player) const { return m_roundLayouts[static_cast<size_t>(player & 1)]; }
    RoundCallPacketPair& GetRoundSync() { return *m_sync; }

private:
    void PlayRoundVoice(int32_t round);

    std::array<LayoutAnimHandle, 2> m_roundLayouts{};
    std::unique_ptr<RoundCallPacketPair> m_sync;
    int32_t m_round = 1;
};

} // namespace Vantor::Velk
