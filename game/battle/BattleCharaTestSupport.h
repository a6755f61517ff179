#pragma once
// Test support of the battle character tests: a form loader double whose form files "exist" by name
// and arrive on Deliver, and a fixture with invented card rules, battle data and a card database of
// five cards (row 0 the default, "KAB" 1, the giant-common "HUG" 2, "ODD" 3 of the third special
// type, the refused code "../x" 4), every motion file in "cmn/" and the standing motion in "big/".

#include "game/battle/BattleChara.h"
#include "game/battle/BattleGameData.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardRules.h"
#include "game/resource/CharacterResourceSlots.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/form/TimelineTrack.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineTestSupport.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

// Form files that "exist", every request recorded; a requested file arrives on Deliver.
class BattleCharaTestLoader : public FormLoader {
public:
    // Movie lines get a track whose value (a motion's length for AlignMotionLengths) is 10.
    class ValueTrack : public TimelineTrack {
    public:
        void GetValue(FrameTime& out, int32_t, const FormResource*, int32_t) override { out = FrameTime(10.0f); }
    };

    BattleCharaTestLoader() {
        FormSet::SetLoader(this);
        FormInstance::SetTrackMaker(10, [] { return std::make_unique<ValueTrack>(); });
    }
    ~BattleCharaTestLoader() override {
        FormInstance::SetTrackMaker(10, nullptr);
        FormSet::SetLoader(nullptr);
    }

    int32_t Exists(const std::string& path) override {
        asked.push_back(path);
        return files.count(path) != 0 ? 1 : 0;
    }
    int32_t Request(FormResource& resource, const std::string& path) override {
        requests.push_back(path);
        m_pending[&resource] = path;
        // A new resource may take the address of one delivered before: it has not arrived yet.
        m_arrived.erase(&resource);
        return 0;
    }
    int32_t Poll(FormResource& resource) override { return m_arrived.count(&resource) != 0 ? 1 : 0; }
    void Deliver() {
        for (const auto& [resource, path] : m_pending) {
            resource->Parse(document.data(), document.size());
            m_arrived.insert(resource);
        }
        m_pending.clear();
    }

    // What every delivered form holds.
    std::string document = TestSupport::TimelineDocument(
        TestSupport::TimelineLineXml("m", "Movie", "<MovieInfo><Start>0</Start><End>10</End></MovieInfo>"));
    std::set<std::string> files;
    std::vector<std::string> asked;
    std::vector<std::string> requests;

private:
    std::map<FormResource*, std::string> m_pending;
    std::set<FormResource*> m_arrived;
};

inline ::Velk::Tools::CardDataCard BattleCharaTestCard(int32_t id, const std::string& code, const std::string& typeWord) {
    ::Velk::Tools::CardDataCard card;
    card.id = id;
    card.code = "K-" + std::to_string(id);
    card.characterName = "Name" + code;
    card.characterCode = code;
    card.variantCode = "03";
    card.formNumber = 2;
    card.battleTypeWord = typeWord;
    card.battleParameters[0] = 900;
    card.battleParameters[1] = 800;
    card.battleParameters[2] = 700;
    card.specialMoveName = "Nothing"; // the placeholder: no special move
    return card;
}

inline const std::string kBattleCharaMotionRoot = "resource/form/scene/motion/";

class BattleCharaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataFile data;
        ASSERT_TRUE(data.Parse("[CardRules]\nSpecialTypeWord.1 = Plain\nSpecialTypeWord.2 = Huge\n"
                               "SpecialTypeWord.3 = Odd\nDefaultMove.Name = Nothing\n"
                               "[BattleData]\nGiantCommonType = 2\nWishWyrmMotionFolder = wyr\nGiantSlugCode = KAB\nWishWyrmCode = ODD\n"));
        GameData::Install(std::move(data));
        CardRules::Reload();
        BattleGameData::Reload();
        ::Velk::Tools::CardDatabaseWriter writer;
        AddExtraRecords(writer);
        writer.AddCard(BattleCharaTestCard(1, "ZZZ", "")); // row 0: the default record
        writer.AddCard(BattleCharaTestCard(101, "KAB", ""));
        writer.AddCard(BattleCharaTestCard(102, "HUG", "Huge"));
        writer.AddCard(BattleCharaTestCard(103, "ODD", "Odd"));
        writer.AddCard(BattleCharaTestCard(104, "../x", ""));
        ::Velk::Tools::CardDataCard special = BattleCharaTestCard(105, "SPC", ""); // 5: a special-move demo
        special.specialMoveName = "Blast";
        writer.AddCard(special);
        ::Velk::Tools::CardDataRecord move;
        move.SetInt32(0x10, 30);
        move.SetInt32(28, 1); // the demo value
        move.strings = {{0x00, "NameSPC"}, {0x08, "Blast"}};
        writer.Add(2, move);
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
        for (const char* code : {"KAB", "HUG", "ODD", "SPC"}) {
            loader.files.insert(std::string("resource/form/character/") + code + "/" + code + "_C03_T02.xml");
        }
        for (const std::string& file : BattleChara::MotionFileNames()) {
            loader.files.insert(kBattleCharaMotionRoot + "cmn/" + file);
        }
        loader.files.insert(kBattleCharaMotionRoot + "big/" + BattleChara::MotionFileNames()[0]);
    }
    void TearDown() override {
        CardDatabase::Shutdown();
        GameData::Install(GameDataFile());
        CardRules::Reload();
        BattleGameData::Reload();
        GameData::Reset();
    }

    // Further records a fixture adds before the cards.
    virtual void AddExtraRecords(::Velk::Tools::CardDatabaseWriter& /*writer*/) {}

    // Sets a character up and brings its forms to ready.
    void SetUpReady(BattleChara& chara, int32_t side, int32_t slot, int32_t card) {
        ASSERT_EQ(1, chara.Setup(side, slot, card, nullptr, 0, 0));
        loader.Deliver();
        for (int32_t poll = 0; poll < 40 && chara.IsLoaded() == 0; ++poll) {
        }
        ASSERT_EQ(1, chara.IsLoaded());
    }

    BattleCharaTestLoader loader;
    CharacterResourceSlots slots;
};

} // namespace Vantor::Velk::TestSupport
