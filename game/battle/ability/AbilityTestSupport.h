#pragma once
// Test support of the ability tests: a recording double of the ability services, a scriptable test
// ability, and a fixture with a running battle (a battle session with its context and manager), a
// small card database and helpers that put units into the two teams.

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleRootValues.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/ability/CardAbility.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "game/resource/layout/LayoutAnim.h"
#include "tools/CardDatabaseWriter.h"
#include "tools/GameDataWriter.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

// Installs the game data the writer holds and rebuilds the ability name tables; the destructor
// restores empty game data.
class AbilityGameDataScope {
public:
    explicit AbilityGameDataScope(const ::Velk::Tools::GameDataWriter& data) {
        std::string text;
        std::string error;
        EXPECT_TRUE(data.Build(&text, &error)) << error;
        GameDataFile file;
        EXPECT_TRUE(file.Parse(text));
        GameData::Install(std::move(file));
        AbilityNameTables::Reload();
    }
    ~AbilityGameDataScope() {
        GameData::Install(GameDataFile());
        AbilityNameTables::Reload();
        GameData::Reset();
    }
    AbilityGameDataScope(const AbilityGameDataScope&) = delete;
    AbilityGameDataScope& operator=(const AbilityGameDataScope&) = delete;
};

// Records every sound, effect, pose and layout animation; layout animations are records of its own.
class RecordingAbilityServices : public AbilityServices {
public:
    struct Sound {
        int32_t slot;
        int32_t sheet;
        int32_t cue;
        int32_t mode;
    };
    struct Effect {
        int32_t id;
        float x;
    };
    struct Anim {
        int32_t playerType;
        int32_t sheet;
        int32_t file;
        int32_t scene;
    };

    RecordingAbilityServices() { SetAbilityServices(this); }
    ~RecordingAbilityServices() override { SetAbilityServices(nullptr); }

    int32_t PlaySound(int32_t slot, int32_t sheet, int32_t cue, int32_t mode) override {
        sounds.push_back({slot, sheet, cue, mode});
        return 7;
    }
    void PlayEffect(int32_t effectId, const float position[4]) override { effects.push_back({effectId, position[0]}); }
    void PlayAbilityPose(BattleUnit& unit) override {
        poses.push_back(&unit);
        unit.chara.poseState = 0;
    }
    uint64_t CreateLayoutAnim(int32_t playerType, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex) override {
        anims.push_back({playerType, sheetId, fileIndex, sceneIndex});
        records.emplace_back();
        LayoutAnim& record = records.back();
        // Playing: inside its play range.
        record.patternFrame = -1.0f;
        record.rangeStart = 0.0f;
        record.rangeEnd = 100.0f;
        record.frame = 1.0f;
        return LayoutAnim::ToHandle(&record);
    }
    uint64_t CreateOneShotLayout(int32_t sheetId, int32_t sceneIndex) override {
        oneShots.push_back({0, sheetId, 0, sceneIndex});
        return 1;
    }
    void PlayPackageEffect(const char* package, int32_t effectIndex, float depth) override {
        packageEffects.push_back({package != nullptr ? package : "", effectIndex, depth});
    }
    int32_t CountSound(int32_t cue) const {
        int32_t count = 0;
        for (const Sound& sound : sounds) {
            count += sound.cue == cue ? 1 : 0;
        }
        return count;
    }

    std::vector<Sound> sounds;
    std::vector<Effect> effects;
    std::vector<BattleUnit*> poses;
    std::vector<Anim> anims;
    std::deque<LayoutAnim> records;
    std::vector<Anim> oneShots;
    struct PackageEffect {
        std::string package;
        int32_t index;
        float depth;
    };
    std::vector<PackageEffect> packageEffects;
};

// An ability whose answers tests set; it counts its calls and writes its trace into a shared log.
class ScriptedAbility : public CardAbility {
public:
    ScriptedAbility(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind)
        : CardAbility(owner, record, kind) {}

    int32_t CheckCondition() override { return condition; }
    int32_t HasLinkPriority() override { return linkPriority; }
    int32_t IsTiming(int32_t code) override { return code == timing ? timingAnswer : 0; }
    void OnTiming(int32_t code) override {
        ++onTimingCalls;
        lastOnTiming = code;
    }
    int32_t OnExecute() override {
        ++executes;
        return executeAnswer;
    }

    int32_t condition = 6;
    int32_t linkPriority = 0;
    int32_t timing = -1;
    int32_t timingAnswer = 1;
    int32_t onTimingCalls = 0;
    int32_t lastOnTiming = -1;
    int32_t executes = 0;
    int32_t executeAnswer = 9;
};

class AbilityBattleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ::Velk::Tools::CardDatabaseWriter writer;
        AddRecords(writer);
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
        session.BeginBattle();
        manager = GetBattleManager();
        ASSERT_NE(nullptr, manager);
        state = &manager->GetState();
        state->hpPlates[0].hp = state->hpPlates[0].maxHp = 1000;
        state->hpPlates[1].hp = state->hpPlates[1].maxHp = 1000;
        GetBattleRootValues() = BattleRootValues{};
        GetAbilitySuppression() = AbilitySuppression{};
    }
    void TearDown() override {
        session.EndBattle();
        CardDatabase::Shutdown();
        GetBattleRootValues() = BattleRootValues{};
        GetAbilitySuppression() = AbilitySuppression{};
    }

    // Cards 1-4 ("Aki", "Bo", "Aki" variant 5, "Cy") and a few ability records.
    virtual void AddRecords(::Velk::Tools::CardDatabaseWriter& writer) {
        const char* names[] = {"Zed", "Aki", "Bo", "Aki", "Cy"};
        const char* variants[] = {"01", "03", "03", "05", "03"};
        for (int32_t row = 0; row < 5; ++row) {
            ::Velk::Tools::CardDataCard card;
            card.id = 100 + row;
            card.code = "C-" + std::to_string(row);
            card.characterName = names[row];
            card.characterCode = "C" + std::to_string(row);
            card.variantCode = variants[row];
            writer.AddCard(card);
        }
        writer.AddAbility("ＡＢ", 3, 1, "Caption AB");
        writer.AddAbility("ＡＢ③", 3, 2, "Caption AB3");
        writer.AddAbility("ＣＤ①", 3, 3, "Caption CD1");
        writer.AddAbility("ＣＤ", 3, 4, "Caption CD");
    }

    // A unit of a team with stamina 100, present, in the attack zone or not.
    BattleUnit* AddUnit(int32_t team, int32_t slot, int32_t card = 1, bool attackZone = true) {
        BattleUnit* unit = manager->GetTeam(team)->AddUnit(slot, card);
        unit->zone = attackZone ? 1 : 0;
        return unit;
    }
    ScriptedAbility* AddAbility(BattleUnit* unit, int32_t slot, int32_t kind, int32_t timing,
                                const CardData::AbilityRecord* record = nullptr) {
        auto ability = std::make_unique<ScriptedAbility>(unit, record, kind);
        ability->timing = timing;
        ability->slotIndex = slot;
        ScriptedAbility* raw = ability.get();
        unit->chara.SetAbility(slot, std::move(ability));
        return raw;
    }
    const CardData::AbilityRecord* Record(const char* name) { return CardDatabase::GetInstance()->FindAbilityByName(name); }

    SimpleBattleSession session;
    RecordingAbilityServices services;
    BattleManager* manager = nullptr;
    BattleState* state = nullptr;
};

} // namespace Vantor::Velk::TestSupport
