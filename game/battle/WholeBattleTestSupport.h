#pragma once
// Test support shared by the whole-battle test and its benchmark: a headless battle from the load
// task to the judgement. The player's team comes from a fixed nine-card deck, the opponent's from the
// computer-opponent profile of a fixture card database; characters load through the form loader
// double. The battle starts with the ability-field scene of code 2; each round is played by a test
// flow scene as the battle flow scenes will (formation, round reset, zones, orders, acting team, then
// attack after attack with a fixed damage rule that draws the shared battle random), which hands over
// to the round-end ability-field scene. The harness puts the next round's flow scene in place of the
// round call and stops at the judgement. Ability doubles fire at codes 2, 0, 1, 3 and 45. Every step
// of interest is written into a trace.

#include "game/battle/BattleCharaTestSupport.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleLoadTask.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/HpPlate.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability/CardAbilityFactory.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/BattleGameData.h"
#include "game/data/CardRules.h"
#include "game/resource/CharacterResourceSlots.h"
#include "platform/os/OsHarness.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

// The seeds of one whole battle: the shared battle random state and the clock the battle context
// seeds its own generator from.
struct WholeBattleSeeds {
    uint32_t battleRandom = 0x1234u;
    uint64_t clockFileTime = 132700000000000000ull;
};

// An ability that fires at a set of timing codes; its execution draws the context's generator and
// writes into the trace.
class WholeBattleAbility : public CardAbility {
public:
    WholeBattleAbility(BattleUnit* owner, std::set<int32_t> codes, std::vector<std::string>* trace)
        : CardAbility(owner, nullptr, 0), m_codes(std::move(codes)), m_trace(trace) {
        usesLeft = 1000;
    }
    int32_t CheckCondition() override { return 6; }
    int32_t IsTiming(int32_t code) override { return m_codes.count(code) != 0 ? 1 : 0; }
    void OnTiming(int32_t code) override { m_lastCode = code; }
    int32_t OnExecute() override {
        BattleContext* battle = GetBattleContext();
        const uint32_t draw = battle != nullptr ? battle->random.NextUInt() % 100u : 0u;
        std::ostringstream line;
        line << "ability " << teamIndex << "/" << (owner != nullptr ? owner->slotIndex : -1) << " code " << m_lastCode
             << " draw " << draw;
        m_trace->push_back(line.str());
        return 0;
    }

private:
    std::set<int32_t> m_codes;
    std::vector<std::string>* m_trace;
    int32_t m_lastCode = -1;
};

// One round as the flow scenes will play it. Step 0 sets the round up; every later update plays one
// attack until both orders are finished, then the round-end ability-field scene takes over.
class WholeBattleFlowScene : public BattleScene {
public:
    static constexpr int32_t kAttackLimit = 64;

    explicit WholeBattleFlowScene(std::vector<std::string>* trace) : BattleScene("WholeBattleFlowScene"), m_trace(trace) {}

    void OnTerminate(BattleScene* /*successor*/) override {}
    void Update() override {
        BattleManager* manager = GetBattleManager();
        BattleField* field = manager != nullptr ? manager->GetField() : nullptr;
        if (field == nullptr) {
            return;
        }
        if (step == 0) {
            SetUpRound(*manager, *field);
            step = 1;
            return;
        }
        if (field->AreOrdersFinished() || m_attacks >= kAttackLimit) {
            TraceHitPoints(*manager);
            manager->ReplaceScene(std::make_unique<BattleSceneAbilityField>(Timing::kEndRound));
            return;
        }
        PlayAttack(*manager, *field);
    }

private:
    void SetUpRound(BattleManager& manager, BattleField& field) {
        manager.LayOutUnits(true);
        for (int32_t side = 0; side < 2; ++side) {
            manager.GetTeam(side)->ResetRound();
        }
        // Team 0's zones as the player's card panel would set them; team 1 (with its profile) by rule.
        BattleTeam& own = *manager.GetTeam(0);
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            if (BattleUnit* unit = own.GetUnit(slot)) {
                unit->zone = (slot + manager.GetRound()) % 4;
            }
        }
        manager.GetTeam(1)->AssignZones();
        std::ostringstream zones;
        zones << "round " << manager.GetRound() << " zones";
        for (int32_t side = 0; side < 2; ++side) {
            zones << " |";
            for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
                const BattleUnit* unit = manager.GetTeam(side)->GetUnit(slot);
                zones << " " << (unit != nullptr ? unit->zone : -9);
            }
        }
        m_trace->push_back(zones.str());
        field.BuildOrder(0, true);
        field.BuildOrder(1, true);
        for (int32_t side = 0; side < 2; ++side) {
            std::ostringstream order;
            order << "round " << manager.GetRound() << " order " << side << ":";
            for (const OrderEntry& entry : field.orders[static_cast<size_t>(side)].attackOrder) {
                order << " [";
                for (int32_t slot : entry.slots) {
                    order << slot << ",";
                }
                order << " kind " << int32_t{entry.kind} << " mark " << entry.randomMark << "]";
            }
            m_trace->push_back(order.str());
        }
        field.DecideActingTeam();
        m_trace->push_back("acting " + std::to_string(field.GetActingTeam()));
    }

    // One attack: the acting team's entry hits the defending team for 100 + (random mod 100) per
    // attacker; then the order moves on and the next acting team is decided.
    void PlayAttack(BattleManager& manager, BattleField& field) {
        ++m_attacks;
        field.BeginAttack(1);
        const int32_t attacker = field.GetActingTeam();
        const int32_t defender = field.GetDefendingTeam();
        const int32_t attackers = std::max(1, field.GetOrderCount());
        int64_t damage = 0;
        for (int32_t hit = 0; hit < attackers; ++hit) {
            damage += 100 + static_cast<int64_t>(NextBattleRandom() % 100u);
        }
        if (HpPlate* plate = manager.GetTeam(defender)->GetHpPlate()) {
            plate->hp = static_cast<int32_t>(std::max<int64_t>(0, plate->hp - damage));
        }
        std::ostringstream line;
        line << "attack " << attacker << " x" << attackers << " -> " << defender << " damage " << damage;
        m_trace->push_back(line.str());
        field.AdvanceOrder(0);
        field.DecideActingTeam();
        m_trace->push_back("acting " + std::to_string(field.GetActingTeam()));
    }

    void TraceHitPoints(BattleManager& manager) {
        std::ostringstream line;
        line << "round " << manager.GetRound() << " hp";
        for (int32_t side = 0; side < 2; ++side) {
            const HpPlate* plate = manager.GetTeam(side)->GetHpPlate();
            line << " " << (plate != nullptr ? plate->hp : -1);
        }
        m_trace->push_back(line.str());
    }

    std::vector<std::string>* m_trace;
    int32_t m_attacks = 0;
};

// The whole battle. Construct, Load, then RunToJudgement; the trace holds the battle's course.
class WholeBattleRun {
public:
    static constexpr int32_t kPlayerCards[9] = {1, 2, 3, 4, 1, 2, 3, 4, 1};

    // The combo unit every card of AAA carries when asked: unit row 0, series 1 row 2, with BBB as its
    // member.
    static constexpr const char* kComboUnitName = "UnitAB";

    // With realAbilities the units carry abilities of series 1 and 2 created by name (slot 0, by
    // unit slot from kRealAbilityNames) instead of the doubles.
    static constexpr const char* kRealAbilityNames[][3] = {
        {"1.1", "Opening Guts", "AbilityGuts"},
        {"1.2", "Round Heal", "AbilityTeamHpGrowth#1"},
        {"1.3", "Poison Gas", "AbilityPoisonGas"},
        {"2.1", "Leader Tribute", "AbilityTributeToLeader"},
        {"2.2", "Energy Curse", "AbilityEnergyCurse"},
    };

    explicit WholeBattleRun(const WholeBattleSeeds& seeds, bool withComboUnits = false, bool realAbilities = false)
        : m_clock(seeds.clockFileTime), m_scopedClock(m_clock) {
        m_seeds = seeds;
        m_realAbilities = realAbilities;
        std::string abilityNames;
        if (realAbilities) {
            abilityNames = "[AbilityNames]\n";
            for (const auto& entry : kRealAbilityNames) {
                abilityNames += std::string(entry[0]) + " = " + entry[1] + "\n" + entry[0] + ".Recipe = " + entry[2] + "\n";
            }
        }
        GameDataFile data;
        data.Parse(
            std::string("[CardRules]\nSpecialTypeWord.1 = Plain\nSpecialTypeWord.2 = Huge\nSpecialTypeWord.3 = Odd\n"
                        "DefaultMove.Name = Nothing\n"
                        "[BattleData]\nGiantCommonType = 2\nWishWyrmMotionFolder = wyr\nGiantSlugCode = QQQ\n"
                        "WishWyrmCode = QQR\n") +
            (withComboUnits ? std::string("[ComboUnitNames]\n1.2 = ") + kComboUnitName + "\n" : std::string()) +
            abilityNames);
        GameData::Install(std::move(data));
        CardRules::Reload();
        BattleGameData::Reload();
        AbilityNameTables::Reload();
        ::Velk::Tools::CardDatabaseWriter writer;
        writer.AddCpuProfile("default", {102, 103, 104, 101, 102, 103, 104, 101});
        writer.AddMission(7, 0);
        if (withComboUnits) {
            writer.AddUnit(kComboUnitName, 3, 2, "Unit AB", "a", "b");
        }
        writer.AddCard(BattleCharaTestCard(1, "ZZZ", "")); // row 0: the default record
        if (realAbilities) {
            int32_t abilityId = 1;
            for (const auto& entry : kRealAbilityNames) {
                writer.AddAbility(entry[1], entry[0][0] - '0', abilityId++, entry[1]);
            }
        }
        // Elite, hero, berserker and elite again (the card database's battle type words).
        const char* codes[] = {"AAA", "BBB", "CCC", "DDD"};
        const char* types[] = {"エリート", "ヒーロー", "バーサーカー", "エリート"};
        for (int32_t card = 0; card < 4; ++card) {
            ::Velk::Tools::CardDataCard record = BattleCharaTestCard(101 + card, codes[card], types[card]);
            record.battleParameters[0] = 800 + 50 * card;
            record.battleParameters[1] = 1000 + 100 * card;
            record.battleParameters[2] = 600 + 25 * card;
            if (withComboUnits && card == 0) {
                record.unitIndex = 0;
                record.unitSeries = 1;
                record.unitString = "UNT_AB";
                record.unitMemberNames[0] = "NameBBB";
                record.unitMemberForms[0] = 2;
            }
            writer.AddCard(record);
            m_loader.files.insert(std::string("resource/form/character/") + codes[card] + "/" + codes[card] +
                                  "_C03_T02.xml");
        }
        for (const std::string& file : BattleChara::MotionFileNames()) {
            m_loader.files.insert(kBattleCharaMotionRoot + "cmn/" + file);
        }
        std::string error;
        m_databaseOpen = CardDatabase::OpenImage(writer.Build(), &error);
        for (int32_t card : kPlayerCards) {
            m_session.decks[0]->Append(card);
        }
        m_session.opponentId = 7;
        BattleRandomState::Set(seeds.battleRandom);
    }
    ~WholeBattleRun() {
        m_task.reset();
        m_session.EndBattle();
        CardDatabase::Shutdown();
        GameData::Install(GameDataFile());
        CardRules::Reload();
        BattleGameData::Reload();
        AbilityNameTables::Reload();
        GameData::Reset();
        BattleRandomState::Reset();
    }
    WholeBattleRun(const WholeBattleRun&) = delete;
    WholeBattleRun& operator=(const WholeBattleRun&) = delete;

    // Loads the battle through the load task (the loader delivers every form at once), sets the teams'
    // hit points and gives the units their ability doubles. False when the battle did not load.
    bool Load() {
        if (!m_databaseOpen) {
            return false;
        }
        m_task.reset(BattleLoadTask::Create());
        for (int32_t step = 0; step < 400; ++step) {
            m_loader.Deliver();
            if (m_task->StepLoading() == 1) {
                break;
            }
        }
        BattleManager* manager = GetBattleManager();
        if (m_task->GetStage() != BattleLoadStage::Running || manager == nullptr) {
            return false;
        }
        // The load task reseeded nothing; the battle begins with the fixed seed.
        BattleRandomState::Set(m_seeds.battleRandom);
        for (int32_t side = 0; side < 2; ++side) {
            BattleTeam& team = *manager->GetTeam(side);
            team.InitHitPoints(side);
            for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
                BattleUnit* unit = team.GetUnit(slot);
                if (unit == nullptr) {
                    continue;
                }
                unit->stamina.stamina = 100;
                if (m_realAbilities) {
                    const char* name = kRealAbilityNames[static_cast<size_t>(slot) % 5][1];
                    const CardDatabase* database = CardDatabase::GetInstance();
                    const CardData::AbilityRecord* record = database->FindAbilityByName(name);
                    CardAbilityFactory::StoreInSlot(*unit, 0, CardAbilityFactory::Create(record, name, unit));
                    continue;
                }
                std::set<int32_t> codes = {Timing::kEndRound};
                if (slot % 3 == 0) {
                    codes.insert({Timing::kBattleBegin, Timing::kStartSecond});
                } else if (slot % 3 == 1) {
                    codes.insert({Timing::kStartThird, Timing::kStartBonuses});
                }
                auto ability = std::make_unique<WholeBattleAbility>(unit, std::move(codes), &m_trace);
                ability->slotIndex = 0;
                unit->chara.SetAbility(0, std::move(ability));
            }
        }
        manager->GetState().settings.battleType = 1; // the doubles are the battle's only abilities
        return true;
    }

    // Frames of the battle from the battle start to the judgement; -1 when the limit came first.
    int32_t RunToJudgement(int32_t frameLimit) {
        BattleManager* manager = GetBattleManager();
        if (manager == nullptr) {
            return -1;
        }
        manager->ReplaceScene(std::make_unique<BattleSceneAbilityField>(Timing::kBattleBegin));
        const BattleScene* last = nullptr;
        for (int32_t frame = 0; frame < frameLimit; ++frame) {
            m_task->StepBattle();
            manager->UpdateTopScene();
            BattleScene* running = manager->GetTopScene();
            if (running == last) {
                continue;
            }
            last = running;
            const std::string name = running != nullptr ? running->GetName() : "";
            m_trace.push_back("scene " + name);
            if (name == "BattleSceneRoundCall") {
                manager->ReplaceScene(std::make_unique<WholeBattleFlowScene>(&m_trace));
            } else if (name == "BattleSceneJudgement") {
                TraceUnits(*manager);
                std::ostringstream random;
                random << "random " << std::hex << BattleRandomState::Get();
                m_trace.push_back(random.str());
                return frame + 1;
            }
        }
        return -1;
    }

    const std::vector<std::string>& Trace() const { return m_trace; }

    // Per unit: power, guard and stamina, and the uses its slot-0 ability has left.
    void TraceUnits(BattleManager& manager) {
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
                BattleUnit* unit = manager.GetTeam(side)->GetUnit(slot);
                if (unit == nullptr) {
                    continue;
                }
                const CardAbility* ability = unit->chara.GetAbility(0);
                std::ostringstream line;
                line << "unit " << side << " " << slot << " power " << unit->chara.GetPowerSum() << " guard "
                     << unit->chara.GetGuardSum() << " stamina " << unit->stamina.stamina << " uses "
                     << (ability != nullptr ? ability->usesLeft : -1);
                m_trace.push_back(line.str());
            }
        }
    }

private:
    Platform::Os::Harness::ManualClock m_clock;
    Platform::Os::Harness::ScopedClock m_scopedClock;
    WholeBattleSeeds m_seeds;
    BattleCharaTestLoader m_loader;
    CharacterResourceSlots m_resourceSlots;
    SimpleBattleSession m_session;
    std::unique_ptr<BattleLoadTask> m_task;
    std::vector<std::string> m_trace;
    bool m_databaseOpen = false;
    bool m_realAbilities = false;
};

} // namespace Vantor::Velk::TestSupport
