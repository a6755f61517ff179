#include "game/resource/model/CharacterResourceAdapter.h"

#include "engine/core/LogTestSupport.h"
#include "game/data/GameDataManager.h"
#include "game/resource/MessageTable.h"
#include "game/resource/model/ModelCodesTestData.h"
#include "tools/CharacterDescriptionWriter.h"
#include "tools/SampleCharacters.h"
#include "platform/os/TempFolder.h"
#include "game/resource/model/CharacterDescriptionPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

int32_t ParseCharacterText(CharacterResourceAdapter& adapter, const std::string& text) {
    return adapter.Parse(text.data(), text.size());
}

TEST(CharacterResourceAdapterTest, ReadsTheNamesOfASimpleDescription) {
    CharacterResourceAdapter adapter;
    ASSERT_EQ(ParseCharacterText(adapter, R"(<CharacterResourceAdapter>
  <Name>ABC</Name>
  <Skeleton>chara/ABC/ABC.skl</Skeleton>
  <Motion>chara/ABC/ABC.mot</Motion>
  <FingerMotion>chara/ABC/ABC_f.mot</FingerMotion>
  <TailMotion>chara/ABC/ABC_t.mot</TailMotion>
  <WingMotion>chara/ABC/ABC_w.mot</WingMotion>
  <LipMotion>chara/ABC/ABC_l.mot</LipMotion>
  <Sprite>BCABC.emb</Sprite>
  <MenuSprite>MCABC.emb</MenuSprite>
  <Sound>CueSheet_ABC</Sound>
  <Effect>chara/ABC/ABC.eepk</Effect>
  <MainInfo><Pattern>body</Pattern><Model>ABC_body.mdl</Model></MainInfo>
  <Info><Group>hand</Group><Connect>r_hand</Connect><Pattern>open</Pattern><Model>open.mdl</Model></Info>
</CharacterResourceAdapter>)"),
              0);
    const CharacterResourceData& data = *adapter.GetData();
    EXPECT_EQ(data.name, "ABC");
    EXPECT_EQ(data.skeleton, "chara/ABC/ABC.skl");
    EXPECT_EQ(data.motion, "chara/ABC/ABC.mot");
    EXPECT_EQ(data.fingerMotion, "chara/ABC/ABC_f.mot");
    EXPECT_EQ(data.tailMotion, "chara/ABC/ABC_t.mot");
    EXPECT_EQ(data.wingMotion, "chara/ABC/ABC_w.mot");
    EXPECT_EQ(data.lipMotion, "chara/ABC/ABC_l.mot");
    EXPECT_EQ(data.sprite, "BCABC.emb");
    EXPECT_EQ(data.menuSprite, "MCABC.emb");
    EXPECT_EQ(data.sound, "CueSheet_ABC");
    EXPECT_EQ(data.effect, "chara/ABC/ABC.eepk");
    EXPECT_EQ(data.kidanText, "0");
    EXPECT_EQ(data.kidanNumber, 0u);
    EXPECT_EQ(data.translate, (SecondaryVector{0, 0, 0, 1}));
    ASSERT_EQ(data.mainEntries.size(), 1u);
    EXPECT_EQ(data.mainEntries[0].model, "ABC_body.mdl");
    EXPECT_EQ(adapter.GetGroupEntryCount("hand"), 1);
    BgModelEntry entry;
    ASSERT_EQ(adapter.GetGroupEntry("hand", 0, &entry), 0);
    EXPECT_EQ(entry.connect, "r_hand");
    EXPECT_EQ(entry.model, "open.mdl");
    EXPECT_EQ(data.secondary, nullptr);
    EXPECT_TRUE(data.effectEntries.empty());
    EXPECT_EQ(adapter.CheckData(), -1);
}

TEST(CharacterResourceAdapterTest, ADocumentWithAnotherRootIsRefused) {
    CharacterResourceAdapter adapter;
    EXPECT_EQ(ParseCharacterText(adapter, "<BgResourceAdapter><Skeleton>bg.skl</Skeleton></BgResourceAdapter>"), -4);
    EXPECT_TRUE(adapter.GetData()->skeleton.empty());
    EXPECT_EQ(adapter.GetData()->kidanText, "0");
}

// A description with every element, written by the tools' writer.
::Velk::Tools::CharacterDescription FullCharacterDescription() {
    ::Velk::Tools::CharacterDescription description;
    description.name = "ABC";
    description.skeleton = "chara/ABC/ABC.skl";
    description.sprite = "BCABC_00.emb";
    description.menuSprite = "MCABC_00.emb";
    description.sound = "CueSheet_ABC";
    description.translate = std::array<float, 3>{1.5f, -2.0f, 0.25f};
    description.kidan = "07";
    description.effect = "chara/ABC/ABC.eepk";
    description.mainInfos.push_back({"", "", "body", "body.mdl", "body.mat", "body.tex"});
    description.infos.push_back({"hand", "r_hand", "open", "open.mdl", std::nullopt, std::nullopt});
    description.infos.push_back({"hand", "r_hand", "fist", "fist.mdl", std::nullopt, std::nullopt});
    ::Velk::Tools::CharacterSecondaryElement secondary;
    for (int32_t index = 0; index < 3; ++index) {
        ::Velk::Tools::CharacterChainElement chain;
        chain.name = "chain" + std::to_string(index);
        chain.flag = 0x80000001u;
        chain.level = 70000 + index; // stored in 16 bits
        chain.rotRate = {0.5f, 1.0f, 1.5f, 2.0f};
        chain.cwLimit = {10.0f, 20.0f, 30.0f, 0.0f};
        chain.ccwLimit = {-10.0f, -20.0f, -30.0f, 0.0f};
        chain.springRate = 0.1f;
        chain.lerpRate = 0.2f;
        chain.frictionRate = 0.3f;
        chain.weight = 0.4f;
        chain.collisions = {{"head", {0, 1, 2, 3}}, {"spine_upper_collision", {4, 5, 6, 7}}};
        chain.effector = {0, -1, 0, 1};
        secondary.chains.push_back(chain);
    }
    secondary.chains[0].name = std::string(30, 'n');
    ::Velk::Tools::CharacterMantleElement mantle;
    mantle.frontTexIndex = 1;
    mantle.backTexIndex = 2;
    mantle.shaderFrontTexIndex = -3;
    mantle.xPointNum = 5;
    mantle.zPointNum = 100000;
    mantle.repeatNum = 4;
    mantle.weight = 1.25f;
    mantle.springRate = 0.5f;
    mantle.frictionMin = 0.125f;
    mantle.frictionMax = 0.75f;
    mantle.pointLengths = {1.0f, 2.0f, 3.0f};
    mantle.connectNames = {"shoulder_left", "shoulder_right_with_a_long_name"};
    mantle.collisions = {{"hip", {1, 1, 1, 1}}};
    mantle.wideVal = 9.5f;
    secondary.mantle = mantle;
    description.secondary = secondary;
    description.effectInfos = {{"SHINYEYE", 3, "eye_l"}, {"AURA", std::nullopt, "spine"}};
    return description;
}

int32_t ParseCharacterDescription(CharacterResourceAdapter& adapter,
                                  const ::Velk::Tools::CharacterDescription& description) {
    return ParseCharacterText(adapter, ::Velk::Tools::BuildCharacterDescription(description));
}

TEST(CharacterResourceAdapterTest, ReadsAWrittenDescriptionWithSecondaryMotion) {
    CharacterResourceAdapter adapter;
    ASSERT_EQ(ParseCharacterDescription(adapter, FullCharacterDescription()), 0);
    const CharacterResourceData& data = *adapter.GetData();
    EXPECT_EQ(data.name, "ABC");
    EXPECT_EQ(data.translate, (SecondaryVector{1.5f, -2.0f, 0.25f, 1.0f}));
    EXPECT_EQ(data.kidanText, "07");
    EXPECT_EQ(data.kidanNumber, 7u);
    EXPECT_EQ(data.motion, ""); // absent elements keep their defaults
    ASSERT_EQ(data.mainEntries.size(), 1u);
    EXPECT_EQ(data.mainEntries[0].texture, "body.tex");
    EXPECT_EQ(adapter.GetGroupEntryCount("hand"), 2);

    ASSERT_NE(data.secondary, nullptr);
    const SecondaryPreset& preset = *data.secondary;
    ASSERT_EQ(preset.chainCount, 3);
    for (size_t index = 0; index < kSecondaryChainSlots; ++index) {
        EXPECT_EQ(preset.chains[index] != nullptr, index < 3) << index;
    }
    const SecondaryChain& chain = *preset.chains[1];
    EXPECT_STREQ(preset.chains[0]->name, std::string(23, 'n').c_str()); // cut to 23 characters
    EXPECT_STREQ(chain.name, "chain1");
    EXPECT_EQ(chain.flag, 0x80000001u);
    EXPECT_EQ(chain.level, static_cast<int16_t>(70001));
    EXPECT_EQ(chain.rotRate, (SecondaryVector{0.5f, 1.0f, 1.5f, 2.0f}));
    EXPECT_EQ(chain.ccwLimit, (SecondaryVector{-10.0f, -20.0f, -30.0f, 0.0f}));
    EXPECT_EQ(chain.work, (SecondaryVector{}));
    EXPECT_FLOAT_EQ(chain.springRate, 0.1f);
    EXPECT_FLOAT_EQ(chain.weight, 0.4f);
    ASSERT_EQ(chain.collisionCount, 2);
    EXPECT_STREQ(chain.collisions[0].name, "head");
    EXPECT_STREQ(chain.collisions[1].name, "spine_upper_col"); // cut to 15 characters
    EXPECT_EQ(chain.collisions[1].offset, (SecondaryVector{4, 5, 6, 7}));
    EXPECT_EQ(chain.effector, (SecondaryVector{0, -1, 0, 1}));

    ASSERT_NE(preset.extra, nullptr);
    const MantleData& mantle = *preset.extra;
    EXPECT_EQ(mantle.shaderFrontTexIndex, -3);
    EXPECT_EQ(mantle.xPointNum, 5);
    EXPECT_EQ(mantle.zPointNum, 100000);
    EXPECT_EQ(mantle.repeatNum, 4);
    EXPECT_FLOAT_EQ(mantle.frictionMax, 0.75f);
    EXPECT_EQ(std::vector<float>(std::begin(mantle.pointLengths), std::end(mantle.pointLengths)),
              (std::vector<float>{1, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(mantle.connectNames[0], "shoulder_left");
    EXPECT_STREQ(mantle.connectNames[1], "shoulder_right_");
    EXPECT_STREQ(mantle.connectNames[2], "");
    EXPECT_EQ(mantle.collisionCount, 1);
    EXPECT_STREQ(mantle.collisions[0].name, "hip");
    EXPECT_FLOAT_EQ(mantle.wideVal, 9.5f);

    ASSERT_EQ(data.effectEntries.size(), 2u);
    EXPECT_EQ(data.effectEntries[0].group, "SHINYEYE");
    EXPECT_EQ(data.effectEntries[0].id, 3);
    EXPECT_EQ(data.effectEntries[0].middle, "eye_l");
    EXPECT_EQ(data.effectEntries[1].id, -1); // no "Id"
    EXPECT_EQ(data.effectEntries[1].middle, "spine");
}

TEST(CharacterResourceAdapterTest, ArraysKeepTheirLimitsAndDocumentsWithoutEffectIgnoreBindings) {
    ::Velk::Tools::CharacterDescription description;
    ::Velk::Tools::CharacterSecondaryElement secondary;
    ::Velk::Tools::CharacterChainElement chain;
    for (int32_t index = 0; index < 9; ++index) {
        chain.collisions.push_back({"c" + std::to_string(index), {}});
    }
    secondary.chains.assign(11, chain);
    secondary.chains[9].name = "tenth";
    secondary.chains[10].name = "eleventh";
    ::Velk::Tools::CharacterMantleElement mantle;
    for (int32_t index = 0; index < 9; ++index) {
        mantle.pointLengths.push_back(static_cast<float>(index + 1));
        mantle.connectNames.push_back("b" + std::to_string(index));
    }
    mantle.collisions = chain.collisions;
    secondary.mantle = mantle;
    description.secondary = secondary;
    description.effectInfos = {{"SHINYEYE", 1, "eye"}};

    CharacterResourceAdapter adapter;
    ASSERT_EQ(ParseCharacterDescription(adapter, description), 0);
    const CharacterResourceData& data = *adapter.GetData();
    const SecondaryPreset& preset = *data.secondary;
    EXPECT_EQ(preset.chainCount, 10);
    EXPECT_STREQ(preset.chains[9]->name, "tenth");
    EXPECT_EQ(preset.chains[0]->collisionCount, 8);
    EXPECT_STREQ(preset.chains[0]->collisions[7].name, "c7");
    EXPECT_EQ(preset.extra->collisionCount, 8);
    EXPECT_FLOAT_EQ(preset.extra->pointLengths[7], 8.0f);
    EXPECT_STREQ(preset.extra->connectNames[7], "b7");
    EXPECT_TRUE(data.effectEntries.empty()); // no "Effect" element
}

TEST(CharacterResourceAdapterTest, NameFromTheSoundName) {
    const struct {
        std::optional<std::string> name;
        std::optional<std::string> sound;
        const char* expected;
    } cases[] = {
        {std::nullopt, "CueSheet_ABC", "ABC"},
        {"", "CueSheet_ABC", "ABC"}, // an empty name element counts as no name
        {"XYZ", "CueSheet_ABC", "XYZ"},
        {std::nullopt, "AB", ""}, // shorter than a code: the name stays empty
        {std::nullopt, "", ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& test : cases) {
        ::Velk::Tools::CharacterDescription description;
        description.name = test.name;
        description.sound = test.sound;
        CharacterResourceAdapter adapter;
        ASSERT_EQ(ParseCharacterDescription(adapter, description), 0);
        EXPECT_EQ(adapter.GetData()->name, test.expected) << test.sound.value_or("(none)");
        EXPECT_EQ(adapter.GetData()->sound, test.sound.value_or(""));
    }
}

TEST(CharacterResourceAdapterTest, KidanNumbers) {
    const struct {
        std::optional<std::string> text;
        const char* storedText;
        uint32_t number;
    } cases[] = {
        {std::nullopt, "0", 0},
        {"07", "07", 7},
        {"7a", "7a", 0},
        {"", "", 0},
        {"11", "11", 11},
        {"-1", "-1", 0},
        {"4294967297", "4294967297", 1}, // unsigned 32-bit arithmetic
    };
    for (const auto& test : cases) {
        ::Velk::Tools::CharacterDescription description;
        description.kidan = test.text;
        CharacterResourceAdapter adapter;
        ASSERT_EQ(ParseCharacterDescription(adapter, description), 0);
        EXPECT_EQ(adapter.GetData()->kidanText, test.storedText);
        EXPECT_EQ(adapter.GetData()->kidanNumber, test.number) << test.storedText;
    }
}

TEST(CharacterResourceAdapterTest, ValueKindsOfSmallDocuments) {
    const struct {
        const char* body;
        SecondaryVector translate;
        SecondaryVector rotRate;
        float springRate;
        int16_t level;
    } cases[] = {
        // Translate sets the components present; W stays 1.
        {"<Translate><Y>2.5</Y></Translate>", {0, 2.5f, 0, 1}, {}, 0, 0},
        // A vector without W reads as zero.
        {"<Secondary><Parts><RotRate><X>1</X><Y>2</Y><Z>3</Z></RotRate></Parts></Secondary>", {0, 0, 0, 1}, {}, 0, 0},
        {"<Secondary><Parts><RotRate><X>1</X><Y>2</Y><Z>3</Z><W>4</W></RotRate></Parts></Secondary>",
         {0, 0, 0, 1},
         {1, 2, 3, 4},
         0,
         0},
        {"<Secondary><Parts><SpringRate>1e2</SpringRate><Level>-2</Level></Parts></Secondary>",
         {0, 0, 0, 1},
         {},
         100.0f,
         -2},
        {"<Secondary><Parts><SpringRate>+0.5</SpringRate><Level>+65537</Level></Parts></Secondary>",
         {0, 0, 0, 1},
         {},
         0.5f,
         1},
    };
    for (const auto& test : cases) {
        CharacterResourceAdapter adapter;
        ASSERT_EQ(ParseCharacterText(adapter, std::string("<CharacterResourceAdapter>") + test.body +
                                                  "</CharacterResourceAdapter>"),
                  0)
            << test.body;
        const CharacterResourceData& data = *adapter.GetData();
        EXPECT_EQ(data.translate, test.translate) << test.body;
        if (data.secondary != nullptr) {
            const SecondaryChain& chain = *data.secondary->chains[0];
            EXPECT_EQ(chain.rotRate, test.rotRate) << test.body;
            EXPECT_FLOAT_EQ(chain.springRate, test.springRate) << test.body;
            EXPECT_EQ(chain.level, test.level) << test.body;
        }
    }
    // "inf" and "nan" in either case are floats.
    CharacterResourceAdapter adapter;
    ASSERT_EQ(ParseCharacterText(adapter, "<CharacterResourceAdapter><Translate><X>INF</X><Y>-infinity</Y>"
                                          "<Z>NaN</Z></Translate></CharacterResourceAdapter>"),
              0);
    EXPECT_TRUE(std::isinf(adapter.GetData()->translate[0]));
    EXPECT_LT(adapter.GetData()->translate[1], 0.0f);
    EXPECT_TRUE(std::isnan(adapter.GetData()->translate[2]));
}

TEST(CharacterResourceAdapterTest, AFailedConversionEndsTheReadKeepingEarlierValues) {
    const struct {
        const char* document;
        const char* skeleton; // read before the failure
        bool effectRead;      // "Effect" comes before the failure
        uint8_t chainCount;
        bool slotPastCount; // the chain being read stays allocated
    } cases[] = {
        {"<Skeleton>a.skl</Skeleton><Translate><X></X></Translate><Effect>e</Effect>", "a.skl", false, 0, false},
        {"<Skeleton>a.skl</Skeleton><Effect>e</Effect><Secondary><Parts><Name>one</Name></Parts>"
         "<Parts><Name>two</Name><Flag>x</Flag></Parts><Parts/></Secondary>",
         "a.skl", true, 1, true},
        {"<Effect>e</Effect><Secondary><Parts><Level>2147483648</Level></Parts></Secondary>", "", true, 0, true},
        {"<Effect>e</Effect><Secondary><Parts><Collision><Offset><X>1</X><Y>1</Y><Z>1</Z><W>w</W></Offset>"
         "</Collision></Parts></Secondary>",
         "", true, 0, true},
        {"<Effect>e</Effect><Secondary><Mantle><PointLength>1</PointLength><PointLength> 2</PointLength>"
         "</Mantle></Secondary>",
         "", true, 0, false},
        {"<Effect>e</Effect><EffectInfo><Group>A</Group><Id>1</Id></EffectInfo><EffectInfo><Id>1.5</Id></EffectInfo>",
         "", true, 0, false},
    };
    for (const auto& test : cases) {
        LogChannelRegistry::GetInstance()->ClearAllHistories();
        CharacterResourceAdapter adapter;
        const std::string text = std::string("<CharacterResourceAdapter>") + test.document +
                                 "<Sprite>late.emb</Sprite><MainInfo/><Info><Group>g</Group><Connect/><Pattern/>"
                                 "</Info></CharacterResourceAdapter>";
        // Sprite comes early in the read, whatever its place in the document.
        EXPECT_EQ(ParseCharacterText(adapter, text), -1) << test.document;
        EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "bad lexical cast")) << test.document;
        const CharacterResourceData& data = *adapter.GetData();
        EXPECT_EQ(data.skeleton, test.skeleton);
        EXPECT_EQ(data.sprite, "late.emb");
        EXPECT_EQ(data.effect, test.effectRead ? "e" : "");
        // Model entries come after the values that failed only in the first case.
        EXPECT_EQ(data.mainEntries.size(), test.effectRead ? 1u : 0u) << test.document;
        EXPECT_TRUE(data.effectEntries.size() <= 1u);
        if (data.secondary != nullptr) {
            EXPECT_EQ(data.secondary->chainCount, test.chainCount) << test.document;
            EXPECT_EQ(data.secondary->chains[test.chainCount] != nullptr, test.slotPastCount) << test.document;
            // The deep copy keeps the half-read slot too; both are freed with their presets.
            SecondaryPreset copy(*data.secondary);
            EXPECT_EQ(copy.chains[test.chainCount] != nullptr, test.slotPastCount);
        }
    }
}

TEST(CharacterResourceAdapterTest, GroupEntriesAreKeyedByGroupAndPattern) {
    ::Velk::Tools::CharacterDescription description;
    description.infos = {
        {"AB", "x", "C", "ab_c.mdl", std::nullopt, std::nullopt},
        {"A", "x", "BC", "a_bc.mdl", std::nullopt, std::nullopt},
        {"lhand", "l", "open", "lhand_open.mdl", std::nullopt, std::nullopt},
        {"hand", "r", "fist", "hand_fist.mdl", std::nullopt, std::nullopt},
        {"hand", "r", "fist", std::nullopt, "hand_fist.mat", std::nullopt},
        {"hand", std::nullopt, "open", "skipped.mdl", std::nullopt, std::nullopt},
    };
    CharacterResourceAdapter adapter;
    ASSERT_EQ(ParseCharacterDescription(adapter, description), 0);
    BgModelEntry entry;
    ASSERT_EQ(adapter.GetGroupEntry("AB", 0, &entry), 0);
    EXPECT_EQ(entry.model, "ab_c.mdl");
    ASSERT_EQ(adapter.GetGroupEntry("A", 0, &entry), 0);
    EXPECT_EQ(entry.model, "a_bc.mdl");
    // "hand" numbers its own entry only, not "lhand"'s; two elements of one pattern count twice.
    EXPECT_EQ(adapter.GetGroupEntryCount("hand"), 2);
    ASSERT_EQ(adapter.GetGroupEntry("hand", 0, &entry), 0);
    EXPECT_EQ(entry.pattern, "fist");
    EXPECT_EQ(entry.model, "hand_fist.mdl");
    EXPECT_EQ(entry.material, "hand_fist.mat");
    entry.model = "kept";
    EXPECT_EQ(adapter.GetGroupEntry("hand", 1, &entry), -4);
    EXPECT_EQ(adapter.GetGroupEntry("hand", 2, &entry), -4);
    EXPECT_EQ(adapter.GetGroupEntry("hand", -1, &entry), -4);
    EXPECT_EQ(adapter.GetGroupEntry("nothing", 0, &entry), -4);
    EXPECT_EQ(entry.model, "kept");
    EXPECT_EQ(adapter.GetGroupEntryCount("nothing"), 0);
}

TEST(CharacterResourceAdapterTest, SecondaryDataIsSharedByCopiesAndReplacedByDeepCopies) {
    CharacterResourceAdapter first;
    ASSERT_EQ(ParseCharacterDescription(first, FullCharacterDescription()), 0);
    std::shared_ptr<SecondaryPreset> held;
    ASSERT_EQ(first.GetSecondary(held), 0);
    EXPECT_EQ(held, first.GetData()->secondary);

    CharacterResourceAdapter second;
    second.Assign(first);
    EXPECT_EQ(second.GetData()->secondary, held); // shared
    EXPECT_NE(second.GetData(), first.GetData());
    EXPECT_EQ(second.GetData()->skeleton, "chara/ABC/ABC.skl");
    EXPECT_EQ(second.GetGroupEntryCount("hand"), 2);
    ASSERT_EQ(second.GetData()->effectEntries.size(), 2u);

    // Self-assignment keeps an equal description and the same shared data.
    first.Assign(first);
    EXPECT_EQ(first.GetData()->name, "ABC");
    EXPECT_EQ(first.GetData()->secondary, held);

    // SetSecondary installs a deep copy; earlier holders keep the old data.
    SecondaryPreset preset(*held);
    std::strcpy(preset.chains[0]->name, "replaced");
    ASSERT_EQ(first.SetSecondary(preset), 0);
    std::shared_ptr<SecondaryPreset> now;
    ASSERT_EQ(first.GetSecondary(now), 0);
    EXPECT_NE(now, held);
    EXPECT_NE(now->chains[0].get(), preset.chains[0].get());
    EXPECT_NE(now->extra.get(), preset.extra.get());
    EXPECT_STREQ(now->chains[0]->name, "replaced");
    EXPECT_EQ(now->chainCount, 3);
    EXPECT_EQ(second.GetData()->secondary, held);
    EXPECT_STREQ(held->chains[0]->name, std::string(23, 'n').c_str());

    // A description without "Secondary" shares an empty reference.
    CharacterResourceAdapter plain;
    ASSERT_EQ(ParseCharacterText(plain, "<CharacterResourceAdapter/>"), 0);
    ASSERT_EQ(plain.GetSecondary(now), 0);
    EXPECT_EQ(now, nullptr);
}

TEST(CharacterResourceAdapterTest, SpriteFileNames) {
    std::string error;
    ASSERT_TRUE(Testing::InstallTestModelCodes(&error)) << error;
    MessageTable& messages = MessageTable::GetInstance();
    const int32_t language = messages.language;
    messages.language = 1; // "_en"
    GameDataManager manager;
    const struct {
        const char* name;
        const char* sprite;
        const char* menuSprite;
        int32_t mode;
        int32_t kind;
        int32_t keepName;
        const char* expected;
    } cases[] = {
        {"ABC", "BCABC_00.emb", "MCABC.emb", 0, 1, 0, "BCABC_00_en.emb"},
        {"ABC", "BCABC_00.emb", "MCABC.emb", 0, 0, 0, "MCABC_en.emb"},
        {"ABC", "BCABC_00.emb", "", 0, 0, 0, ""},  // empty menu sprite
        {"ABC", "abcd", "", 0, 1, 0, "_en.emb"},   // four characters: all dropped
        {"ABC", "abc", "", 0, 1, 0, "abc_en.emb"}, // shorter than four: kept
        // The avatar model "mgh" takes hero-switch code 2 ("QBB") in both cases.
        {"MGH", "BCMGH_00.emb", "", 0, 1, 0, "BCQBB_00_en.emb"},
        {"MGH", "bcmgh_00.emb", "", 3, 1, 0, "bcqbb_00_en.emb"},
        {"MGH", "BCMGH_bcmgh.emb", "", 6, 1, 0, "BCQBB_bcqbb_en.emb"},
        {"MGH", "BCMGH_00.emb", "", 1, 1, 0, "BCMGH_00_en.emb"},             // mode 1
        {"MGH", "BCMGH_00.emb", "", 0, 1, 1, "BCMGH_00_en.emb"},             // keep-name 1
        {"MGH", "BCMGH_00.emb", "BCMGH_00.emb", 0, 0, 0, "BCMGH_00_en.emb"}, // menu sprites keep their name
        {"mgh", "BCMGH_00.emb", "", 0, 1, 0, "BCMGH_00_en.emb"},             // the name compares in upper case
        // "mdh" pairs with code 8, which the game data lacks: the name keeps its code.
        {"MDH", "BCMDH_00.emb", "", 0, 1, 0, "BCMDH_00_en.emb"},
    };
    for (const auto& test : cases) {
        ::Velk::Tools::CharacterDescription description;
        description.name = test.name;
        description.sprite = test.sprite;
        description.menuSprite = test.menuSprite;
        CharacterResourceAdapter adapter;
        ASSERT_EQ(ParseCharacterDescription(adapter, description), 0);
        manager.SetPlayMode(test.mode);
        std::string out = "old";
        EXPECT_EQ(adapter.GetSpriteFileName(out, test.kind, test.keepName), 0);
        EXPECT_EQ(out, test.expected) << test.name << " " << test.sprite << " mode " << test.mode;
    }
    messages.language = 8;
    CharacterResourceAdapter adapter;
    ASSERT_EQ(ParseCharacterText(adapter, "<CharacterResourceAdapter><MenuSprite>MCX.emb</MenuSprite>"
                                          "</CharacterResourceAdapter>"),
              0);
    std::string out;
    EXPECT_EQ(adapter.GetSpriteFileName(out, 0, 0), 0);
    EXPECT_EQ(out, "MCX_ru.emb");
    messages.language = language;
    GameData::Reset();
}

TEST(CharacterResourceAdapterTest, SampleDescriptionsReadBack) {
    Platform::Os::TestSupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleCharacters(folder.Path(), &error)) << error;
    for (const std::string& code : ::Velk::Tools::SampleCharacterCodes()) {
        const std::string path = CharacterDescriptionPath(code, -1, -1);
        EXPECT_EQ(::Velk::Tools::SampleCharacterDescriptionPath(code), path);
        std::ifstream in(folder.Path() / path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CharacterResourceAdapter adapter;
        ASSERT_EQ(ParseCharacterText(adapter, text), 0) << path;
        const CharacterResourceData& data = *adapter.GetData();
        EXPECT_EQ(data.name, code);
        EXPECT_FALSE(data.skeleton.empty());
        EXPECT_LT(data.kidanNumber, 12u);
        EXPECT_EQ(adapter.GetGroupEntryCount("hand"), 2);
        EXPECT_EQ(data.effectEntries.size(), 2u);
        ASSERT_NE(data.secondary, nullptr);
        EXPECT_EQ(data.secondary->chainCount, 1);
    }
}

} // namespace
} // namespace Vantor::Velk
