#include "game/resource/model/CharacterResourceAdapter.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace Vantor::Velk
