// Speed of the per-frame ability work of a battle: two teams of nine units with ten abilities each
// (a mix of activation kinds, one support link on each support-zone unit). One battle step is
// UpdateLink on every ability plus one CollectFiringAbilities at a code none answers; the baseline is
// a plain loop over the same 180 abilities in slot order calling IsTiming once each.
// Goal: the step costs at most 15 times the baseline, and no heap allocation per step once the list
// has grown (the "allocs/step" counter). The "RealClasses" pair runs the same step and baseline with
// concrete ability classes of the game in the slots.

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/ability/AbilityAimedStrikes.h"
#include "game/battle/ability/AbilityAttackBoosts.h"
#include "game/battle/ability/AbilityAttackPhase.h"
#include "game/battle/ability/AbilityOpeningBoosts.h"
#include "game/battle/ability/AbilityRoundTimings.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability/CardAbilityAttackTrigger.h"
#include "game/battle/ability/CardAbilityTransform.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<int64_t> g_abilityBenchAllocations{0};

} // namespace

// The program's allocation functions count every allocation. GCC takes the free() inside a replaced
// operator delete for a mismatch with the replaced operator new; the pair is matched here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++g_abilityBenchAllocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

#pragma GCC diagnostic pop

namespace {

using Vantor::Velk::AbilityTiming::CollectFiringAbilities;
using Vantor::Velk::BattleManager;
using Vantor::Velk::BattleTeam;
using Vantor::Velk::BattleUnit;
using Vantor::Velk::CardAbility;

constexpr int32_t kAbilityBenchFireCode = 1;
constexpr int32_t kAbilityBenchQuietCode = 30;

class AbilityBenchAbility : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override { return code == kAbilityBenchFireCode ? 1 : 0; }
    int32_t OnExecute() override { return 0; }
};

// One of ten concrete abilities of the game for slot `at` (none answers the quiet code).
std::unique_ptr<CardAbility> MakeRealBenchAbility(BattleUnit* unit, int32_t at, bool support) {
    using namespace Vantor::Velk;
    if (support && at == 0) {
        return std::make_unique<AbilityLinkStaminaShare>(unit, nullptr, 25, 1);
    }
    switch (at) {
    case 0:
        return std::make_unique<AbilityAttackStaminaStrike>(unit, nullptr, 100);
    case 1:
        return std::make_unique<AbilityTeamPowerUp>(unit, nullptr, 2, 500);
    case 2:
        return std::make_unique<AbilityPoisonGas>(unit, nullptr, 0);
    case 3:
        return std::make_unique<AbilityRoundStatBoost>(unit, nullptr, 0, 2, 500, 0, 1.0f);
    case 4:
        return std::make_unique<AbilityTransformTwoStage>(unit, nullptr, 2, 6, 7, 2000, 5000, 1.0f, 1.0f);
    case 5:
        return std::make_unique<AbilityWeakenPower>(unit, nullptr, 4, 2000);
    case 6:
        return std::make_unique<AbilityEnergySteal>(unit, nullptr, 1, 0, 2, 0, -1, 0, 1, 0);
    case 7:
        return std::make_unique<AbilitySoulBoost>(unit, nullptr, 1000, 1.0f, 0, 0);
    case 8:
        return std::make_unique<AbilityLastStand>(unit, nullptr, 0, 0.2f, 3000, 1.0f);
    default:
        return std::make_unique<AbilityGuardBoost>(unit, nullptr, 0);
    }
}

// A running battle with both teams filled (bench doubles, or concrete classes with realClasses).
class AbilityBenchBattle {
public:
    explicit AbilityBenchBattle(bool realClasses = false) {
        session.BeginBattle();
        manager = Vantor::Velk::GetBattleManager();
        Vantor::Velk::BattleState& state = manager->GetState();
        state.hpPlates[0].hp = state.hpPlates[1].hp = 1000;
        const int32_t kinds[] = {0, 1, 2, 5, 12, 15, 18, 4, 10, 25};
        for (int32_t side = 0; side < 2; ++side) {
            BattleTeam* team = manager->GetTeam(side).get();
            for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
                BattleUnit* unit = team->AddUnit(slot, 1);
                const bool support = slot >= 5;
                unit->zone = support ? 0 : 1;
                unit->screenX = 0.1f * static_cast<float>(slot % 5);
                unit->screenY = support ? 0.2f : 0.6f;
                for (int32_t at = 0; at < 10; ++at) {
                    const int32_t kind = support && at == 0 ? CardAbility::kLinkActivationKind : kinds[at];
                    std::unique_ptr<CardAbility> ability =
                        realClasses ? MakeRealBenchAbility(unit, at, support)
                                    : std::make_unique<AbilityBenchAbility>(unit, nullptr, kind);
                    ability->slotIndex = at;
                    unit->chara.SetAbility(at, std::move(ability));
                }
            }
        }
    }
    ~AbilityBenchBattle() { session.EndBattle(); }

    Vantor::Velk::TestSupport::SimpleBattleSession session;
    BattleManager* manager = nullptr;
};

void AbilityBattleStep(benchmark::State& state, bool realClasses) {
    AbilityBenchBattle battle(realClasses);
    std::vector<CardAbility*> list;
    list.reserve(16);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = g_abilityBenchAllocations.load();
        for (int32_t side = 0; side < 2; ++side) {
            for (const std::unique_ptr<BattleUnit>& unit : battle.manager->GetTeam(side)->units) {
                for (int32_t at = 0; at < 10; ++at) {
                    unit->chara.GetAbility(at)->UpdateLink();
                }
            }
        }
        benchmark::DoNotOptimize(CollectFiringAbilities(&list, kAbilityBenchQuietCode));
        allocations += g_abilityBenchAllocations.load() - before;
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 180);
}
BENCHMARK_CAPTURE(AbilityBattleStep, Doubles, false);
BENCHMARK_CAPTURE(AbilityBattleStep, RealClasses, true);

void AbilityTimingBaseline(benchmark::State& state, bool realClasses) {
    AbilityBenchBattle battle(realClasses);
    for (auto _ : state) {
        int32_t fired = 0;
        for (int32_t side = 0; side < 2; ++side) {
            for (const std::unique_ptr<BattleUnit>& unit : battle.manager->GetTeam(side)->units) {
                for (int32_t at = 0; at < 10; ++at) {
                    fired += unit->chara.GetAbility(at)->IsTiming(kAbilityBenchQuietCode);
                }
            }
        }
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * 180);
}
BENCHMARK_CAPTURE(AbilityTimingBaseline, Doubles, false);
BENCHMARK_CAPTURE(AbilityTimingBaseline, RealClasses, true);

} // namespace
