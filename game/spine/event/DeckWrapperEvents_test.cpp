#include "game/spine/event/DeckWrapperEvents.h"

#include "game/menu/deck/CardListEntry.h"
#include "game/menu/deck/DeckEditScenes.h"
#include "game/menu/login/AvatarSlots.h"
#include "game/resource/MessageFile.h"
#include "game/resource/MessageTable.h"
#include "game/spine/event/EventTestSupport.h"
#include "game/spine/event/MenuFlow.h"

#include "tools/MessageFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

namespace Flow = Vantor::Velk::MenuFlow;

// One visit of the tutorial lesson page with the lesson chosen; the index it sent.
std::vector<int32_t> DeckTutorialVisit(int32_t lesson) {
    Vantor::Velk::Menu::DeckEditResults::Get().tutorialLessonChoice = lesson;
    EventMenuDeckEditTutorial leaf;
    Testing::RecordingListener parent;
    leaf.AddListener(&parent);
    leaf.Enter();
    leaf.Activate();
    leaf.GetScene()->Finish();
    leaf.Update();
    return parent.codes;
}

TEST(DeckEditTutorialTest, LessonDecksStartWithTheAvatarCardAndLessonEightNamesAnEmptyDeck) {
    Vantor::Velk::AvatarSlots avatars;
    avatars.slots.resize(1);
    avatars.slots[0].look.race = 1;
    avatars.slots[0].look.form = 0;
    Vantor::Velk::Menu::CardListEntry avatar;
    avatar.ConstructForAvatar();
    ASSERT_GT(avatar.cardId, 0);

    Flow::DeckMode = 1;
    Flow::DeckSlot = 0;
    Vantor::Velk::Menu::DeckRecord* deck = Vantor::Velk::Menu::GetCurrentDeck(0);
    ASSERT_NE(deck, nullptr);
    deck->name.fill('\0');

    EXPECT_EQ(DeckTutorialVisit(4), (std::vector<int32_t>{69, 81}));
    EXPECT_EQ(deck->cards[0], avatar.cardId);
    EXPECT_EQ(deck->cards[1], 11613);
    EXPECT_EQ(deck->name[0], '\0') << "lessons before 8 leave the name";

    EXPECT_EQ(DeckTutorialVisit(8), (std::vector<int32_t>{68, 81}));
    EXPECT_EQ(deck->cards[0], avatar.cardId);
    EXPECT_EQ(deck->accessories[0][0], 4001);
    const std::string expected = Vantor::Velk::GetCardMenuText(2) + "01";
    EXPECT_EQ(std::string(deck->name.data()), expected.substr(0, 127));

    std::strcpy(deck->name.data(), "Mine");
    DeckTutorialVisit(8);
    EXPECT_STREQ(deck->name.data(), "Mine") << "a named deck keeps its name";

    // A long card-menu text is cut to the 127 bytes the name holds before its terminator.
    ::Velk::Tools::MessageFileWriter writer;
    writer.Add("a", "x");
    writer.Add("b", "y");
    writer.Add("c", std::string(200, 'N'));
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(writer.Build(&image, &error)) << error;
    const std::optional<Vantor::Velk::MessageFile> file = Vantor::Velk::MessageFile::Open(image.data(), image.size());
    ASSERT_TRUE(file.has_value());
    Vantor::Velk::MessageTable& table = Vantor::Velk::MessageTable::GetInstance();
    const int32_t steam = static_cast<int32_t>(Vantor::Velk::MessageFileId::CardMenuSteam);
    table.SetFile(steam, &*file);
    deck->name.fill('\0');
    DeckTutorialVisit(8);
    EXPECT_EQ(std::string(deck->name.data()), std::string(127, 'N'));
    EXPECT_EQ(deck->name[127], '\0');
    table.SetFile(steam, nullptr);

    deck->name.fill('\0');
    Flow::DeckTutorial = 0;
    Flow::DeckTutorialDeck = 0;
    Flow::DeckTutorialLesson = 0;
    Flow::DeckMode = 0;
    Flow::DeckSlot = 0;
    Vantor::Velk::Menu::DeckEditResults::Get().tutorialLessonChoice = 0;
}

} // namespace
} // namespace Vantor::System::Event
