#pragma once
// The demo script runtime, as far as the battle characters reach it: the actors it holds (battle
// characters and their models, by actor index) and the operations that clear them. The battle creates
// one; GetInstance answers it while it exists. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class BattleChara;
class BattleCharaModel;

class DemoPlayer {
public:
    static constexpr int32_t kActorCount = 8;

    DemoPlayer();
    DemoPlayer(const DemoPlayer&) = delete;
    DemoPlayer& operator=(const DemoPlayer&) = delete;
    virtual ~DemoPlayer();

    static DemoPlayer* GetInstance();

    // Binds a character and its model to an actor index (0..7); nothing outside.
    void SetActor(int32_t index, BattleChara* chara, BattleCharaModel* model);
    BattleChara* GetActor(int32_t index) const;
    BattleCharaModel* GetActorModel(int32_t index) const;
    // Clears every actor reference.
    void ClearActors();
    // Clears every reference to the character and to its model.
    void DropActor(const BattleChara* chara, const BattleCharaModel* model);

private:
    std::array<BattleChara*, kActorCount> m_actors{};
    std::array<BattleCharaModel*, kActorCount> m_models{};
};

} // namespace Vantor::Velk
