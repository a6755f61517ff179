#include "game/resource/MessageTable.h"

#include "game/resource/AddOnManager.h"
#include "game/resource/FileLoaderTestSupport.h"

#include "engine/core/Log.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "tools/MessageFileWriter.h"
#include "tools/SampleMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

namespace Harness = Platform::Archive::Harness;
using ::Velk::Tools::MessageFileWriter;
using ::Velk::Tools::PackEntry;

constexpr int32_t kMessageJa = 0, kMessageEn = 1, kMessageFr = 3;
constexpr int32_t kMenu = static_cast<int32_t>(MessageFileId::Menu);
constexpr int32_t kCommon = static_cast<int32_t>(MessageFileId::Common);
constexpr int32_t kTutorial = static_cast<int32_t>(MessageFileId::Tutorial);
constexpr int32_t kTutorialSteam = static_cast<int32_t>(MessageFileId::TutorialSteam);
constexpr int32_t kCardMenu = static_cast<int32_t>(MessageFileId::CardMenu);
constexpr int32_t kCardMenuSteam = static_cast<int32_t>(MessageFileId::CardMenuSteam);
constexpr int32_t kTitle = static_cast<int32_t>(MessageFileId::Title);
constexpr int32_t kLastFixed = static_cast<int32_t>(MessageFileId::CardMenuSteam);

std::vector<uint8_t> Image(const MessageFileWriter& writer) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(writer.Build(&image, &error)) << error;
    return image;
}

// Entry path inside the message archive of file f in a language.
std::string EntryPath(int32_t file, int32_t language) {
    return std::string("msg_") + MessageTable::FileName(file) + LanguageFileSuffix(language) + ".msg";
}

// A file of `count` entries labelled "L0".. whose texts are "<code>:<file>:<entry>".
MessageFileWriter Numbered(int32_t file, int32_t language, int count) {
    MessageFileWriter writer;
    for (int i = 0; i < count; ++i) {
        writer.Add("L" + std::to_string(i),
                   std::string(LanguageCode(language)) + ":" + MessageTable::FileName(file) + ":" + std::to_string(i));
    }
    return writer;
}

class MessageTableTest : public TestSupport::ArchiveTest {
protected:
    // Adds file f of a language to the message archive (written by WriteMessages).
    void AddFile(int32_t file, int32_t language, const MessageFileWriter& writer) {
        m_files[EntryPath(file, language)] = Image(writer);
    }
    void AddRaw(int32_t file, int32_t language, std::vector<uint8_t> image) {
        m_files[EntryPath(file, language)] = std::move(image);
    }
    // Every fixed file in both languages, 4 entries each.
    void AddFixedFiles(std::initializer_list<int32_t> languages) {
        for (int32_t language : languages) {
            for (int32_t file = 0; file < MessageTable::kFixedFileCount; ++file) {
                AddFile(file, language, Numbered(file, language, 4));
            }
        }
    }
    void WriteMessages() {
        std::vector<PackEntry> entries;
        for (const auto& [path, image] : m_files) {
            entries.push_back(PackEntry{path, image, false, ""});
        }
        WriteArchive(4, entries);
    }
    void Start() {
        WriteMessages();
        ASSERT_EQ(StartManager(), 1);
    }

    std::map<std::string, std::vector<uint8_t>> m_files;
};

TEST_F(MessageTableTest, BuildPathAndLanguageTables) {
    EXPECT_EQ(MessageTable::BuildPath("resource/message/msg_menu", kMessageEn), "resource/message/msg_menu_eng.msg");
    EXPECT_EQ(MessageTable::BuildPath(MessageTable::FileBasePath(kCardMenuSteam), 8),
              "resource/message/msg_cardmenu_steam_rus.msg");
    const char* fileSuffixes[] = {"_jpn", "_eng", "_ita", "_fra", "_ger", "_esp", "_nsp", "_brp", "_rus"};
    const char* suffixes[] = {"_ja", "_en", "_it", "_fr", "_ge", "_es", "_ns", "_br", "_ru"};
    const char* codes[] = {"ja", "en", "it", "fr", "ge", "es", "ns", "br", "ru"};
    const char* uiNames[] = {"japanese", "english", "italian",   "french", "german",
                             "spanish",  "latam",   "brazilian", "russian"};
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        EXPECT_STREQ(LanguageFileSuffix(language), fileSuffixes[language]);
        EXPECT_STREQ(LanguageSuffix(language), suffixes[language]);
        EXPECT_STREQ(LanguageCode(language), codes[language]);
        EXPECT_EQ(static_cast<int32_t>(LanguageFromUiName(uiNames[language])), language);
    }
    EXPECT_EQ(LanguageFromUiName("klingon"), Language::English);
    EXPECT_STREQ(MessageTable::FileName(0), "tutorial");
    EXPECT_STREQ(MessageTable::FileName(38), "staffroll");
    EXPECT_EQ(MessageTable::FileName(39), nullptr);
}

TEST_F(MessageTableTest, LoadAllReadsTheFixedFilesOfTheLanguage) {
    AddFixedFiles({kMessageEn, kMessageFr});
    AddFile(kTitle, kMessageEn, Numbered(kTitle, kMessageEn, 2));
    Start();
    MessageTable table;
    table.LoadAll(kMessageFr);
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.language, kMessageFr);
    EXPECT_EQ(table.GetText(2, kMenu), "fr:menu:2");
    EXPECT_EQ(table.GetText(3, kLastFixed), "fr:cardmenu_steam:3");
    EXPECT_EQ(table.GetTextByLabel("L1", kCommon), "fr:common:1");
    // On-demand files are not part of it.
    EXPECT_EQ(table.TextCount(kTitle), 0u);
}

TEST_F(MessageTableTest, FirstLookupLoadsJapanese) {
    AddFixedFiles({kMessageJa, kMessageEn});
    Start();
    MessageTable table;
    EXPECT_FALSE(table.IsLoaded());
    // A label lookup does not load anything: before any load every label gives itself back.
    EXPECT_EQ(table.GetTextByLabel("L1", kMenu), "L1");
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(table.GetText(1, kMenu), "ja:menu:1");
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.language, kMessageJa);
}

TEST_F(MessageTableTest, OutOfRangeEntriesAndMissingLabels) {
    MessageFileWriter menu = Numbered(kMenu, kMessageEn, 3);
    menu.Add("DUP", "first");
    menu.Add("DUP", "second");
    AddFile(kMenu, kMessageEn, menu);
    AddFile(kCommon, kMessageEn, MessageFileWriter()); // N = 0
    Start();
    MessageTable table;
    table.LoadAll(kMessageEn);
    ASSERT_EQ(table.TextCount(kMenu), 5u);
    const int32_t entries[] = {-1, 5, 1000, INT32_MIN};
    for (int32_t entry : entries) {
        EXPECT_EQ(table.GetText(entry, kMenu), "") << entry;
    }
    EXPECT_EQ(table.GetText(4, kMenu), "second");
    // A label that occurs twice finds its later entry.
    EXPECT_EQ(table.GetTextByLabel("DUP", kMenu), "second");
    // A missing label gives itself back, as the caller's own string.
    const std::string label = "NOT_THERE";
    EXPECT_EQ(&table.GetTextByLabel(label, kMenu), &label);
    EXPECT_EQ(table.GetTextByLabel(std::string("TEMP"), kMenu), "TEMP");
    // An empty file, a missing file and a file number out of range: every lookup is empty.
    EXPECT_EQ(table.TextCount(kCommon), 0u);
    EXPECT_EQ(table.GetText(0, kCommon), "");
    EXPECT_EQ(table.GetText(0, static_cast<int32_t>(MessageFileId::Battle)), "");
    EXPECT_EQ(table.GetText(0, 39), "");
    EXPECT_EQ(table.GetText(0, -1), "");
    EXPECT_EQ(table.GetTextByLabel("L0", 40), "L0");
}

TEST_F(MessageTableTest, BadFileIsRejectedAndLeavesItsSlotEmpty) {
    AddFixedFiles({kMessageEn});
    std::vector<uint8_t> bad = Image(Numbered(kCommon, kMessageEn, 4));
    bad[20] = 0xF0; // entry table offset far past the end
    bad[21] = 0xFF;
    AddRaw(kCommon, kMessageEn, bad);
    std::vector<uint8_t> truncated = Image(Numbered(kMenu, kMessageEn, 4));
    truncated.resize(truncated.size() - 3);
    AddRaw(kMenu, kMessageEn, truncated);
    Start();
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    MessageTable table;
    table.LoadAll(kMessageEn);
    EXPECT_EQ(table.TextCount(kCommon), 0u);
    EXPECT_EQ(table.TextCount(kMenu), 0u);
    EXPECT_EQ(table.GetTextByLabel("L1", kCommon), "L1");
    EXPECT_EQ(table.GetText(1, kTutorial), "en:tutorial:1");
    LogChannel* channel = LogChannelRegistry::GetInstance()->Find("Resource");
    ASSERT_NE(channel, nullptr);
    int rejected = 0;
    for (const std::string& message : channel->Queue().Messages()) {
        rejected += message.find("rejected") != std::string::npos;
    }
    EXPECT_EQ(rejected, 2);
}

TEST_F(MessageTableTest, ReloadBringsFilesInOneAtATime) {
    // French files have 5 entries, English ones 4, so a slot's count tells its language.
    AddFixedFiles({kMessageEn});
    for (int32_t file = 0; file < MessageTable::kFixedFileCount; ++file) {
        AddFile(file, kMessageFr, Numbered(file, kMessageFr, 5));
    }
    AddFile(kTitle, kMessageEn, Numbered(kTitle, kMessageEn, 2));
    Start();
    MessageTable table;
    table.LoadAll(kMessageEn);
    table.LoadExtra(kTitle);
    ASSERT_EQ(table.GetText(1, kTitle), "en:title:1");

    Harness::SetManualServer(true);
    table.Reload(kMessageFr);
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(table.language, kMessageFr);
    EXPECT_EQ(table.TextCount(kTitle), 0u);
    EXPECT_EQ(table.PendingIndex(), 0);
    // Nothing arrives before the server runs.
    EXPECT_FALSE(table.LoadNext());
    EXPECT_FALSE(table.LoadNext());
    EXPECT_EQ(table.PendingIndex(), 0);
    EXPECT_EQ(table.TextCount(kTutorial), 4u);

    Platform::Archive::ExecuteServer();
    EXPECT_FALSE(table.LoadNext());
    EXPECT_EQ(table.PendingIndex(), 1);
    // File 0 is French now; the others keep the old language until they arrive.
    EXPECT_EQ(table.TextCount(kTutorial), 5u);
    EXPECT_EQ(table.TextCount(kMenu), 4u);
    EXPECT_FALSE(table.IsLoaded());

    int steps = 0;
    bool done = false;
    while (!done && steps < 200) {
        Platform::Archive::ExecuteServer();
        done = table.LoadNext();
        ++steps;
        if (!done) {
            EXPECT_EQ(table.TextCount(kLastFixed), 4u) << steps;
        }
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(steps, MessageTable::kFixedFileCount - 1);
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_TRUE(table.LoadNext());
    EXPECT_EQ(table.GetText(4, kTutorial), "fr:tutorial:4");
    EXPECT_EQ(table.GetText(2, kLastFixed), "fr:cardmenu_steam:2");
    EXPECT_EQ(table.language, kMessageFr);
    // The on-demand file stays empty until the screen loads it again.
    EXPECT_EQ(table.TextCount(kTitle), 0u);
}

TEST_F(MessageTableTest, FailedRequestIsSkippedAndTheReloadFinishes) {
    AddFixedFiles({kMessageEn, kMessageFr});
    // French "common" is missing from the archive, French "menu" fails to read.
    m_files.erase(EntryPath(kCommon, kMessageFr));
    Start();
    Harness::InjectReadFault(EntryPath(kMenu, kMessageFr));
    MessageTable table;
    table.LoadAll(kMessageEn);
    Harness::SetManualServer(true);
    table.Reload(kMessageFr);
    bool done = false;
    for (int step = 0; step < 200 && !done; ++step) {
        Platform::Archive::ExecuteServer();
        done = table.LoadNext();
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.TextCount(kCommon), 0u);
    EXPECT_EQ(table.TextCount(kMenu), 0u);
    EXPECT_EQ(table.GetText(0, kTutorial), "fr:tutorial:0");
    EXPECT_EQ(table.GetText(0, kLastFixed), "fr:cardmenu_steam:0");
}

TEST_F(MessageTableTest, LoadNextWithoutReloadIsDone) {
    Start();
    MessageTable table;
    EXPECT_TRUE(table.LoadNext());
    EXPECT_EQ(table.PendingIndex(), -1);
}

TEST_F(MessageTableTest, ExtraFilesLoadAndUnloadOnDemand) {
    AddFixedFiles({kMessageEn});
    AddFile(kTitle, kMessageEn, Numbered(kTitle, kMessageEn, 3));
    AddFile(kMenu, kMessageFr, Numbered(kMenu, kMessageFr, 3));
    Start();
    MessageTable table;
    table.LoadAll(kMessageEn);
    table.LoadExtra(kTitle);
    EXPECT_EQ(table.GetText(2, kTitle), "en:title:2");
    EXPECT_EQ(table.GetTextByLabel("L1", kTitle), "en:title:1");
    table.UnloadExtra(kTitle);
    EXPECT_EQ(table.TextCount(kTitle), 0u);
    EXPECT_EQ(table.GetTextByLabel("L1", kTitle), "L1");
    // Fixed files are not on-demand files.
    table.language = kMessageFr;
    table.LoadExtra(kMenu);
    EXPECT_EQ(table.GetText(0, kMenu), "en:menu:0");
    // A missing on-demand file leaves its slot empty.
    table.LoadExtra(static_cast<int32_t>(MessageFileId::StaffRoll));
    EXPECT_EQ(table.TextCount(static_cast<int32_t>(MessageFileId::StaffRoll)), 0u);
}

TEST_F(MessageTableTest, ConvenienceLookupsFallBack) {
    MessageFileWriter tutorialSteam;
    tutorialSteam.Add("STEAM_ONLY", "steam tutorial text");
    MessageFileWriter tutorial;
    tutorial.Add("BASE_ONLY", "base tutorial text");
    tutorial.Add("STEAM_ONLY", "hidden base text");
    MessageFileWriter cardMenuSteam;
    cardMenuSteam.Add("C0", "steam card menu 0");
    cardMenuSteam.Add("C1", "");
    MessageFileWriter cardMenu;
    cardMenu.Add("C0", "card menu 0");
    cardMenu.Add("C1", "card menu 1");
    cardMenu.Add("C2", "card menu 2");
    AddFile(kTutorialSteam, kMessageEn, tutorialSteam);
    AddFile(kTutorial, kMessageEn, tutorial);
    AddFile(kCardMenuSteam, kMessageEn, cardMenuSteam);
    AddFile(kCardMenu, kMessageEn, cardMenu);
    AddFile(kMenu, kMessageEn, Numbered(kMenu, kMessageEn, 2));
    AddFile(kCommon, kMessageEn, Numbered(kCommon, kMessageEn, 2));
    AddFile(static_cast<int32_t>(MessageFileId::Mission), kMessageEn, Numbered(1, kMessageEn, 2));
    AddFile(static_cast<int32_t>(MessageFileId::CreationMission), kMessageEn, Numbered(6, kMessageEn, 2));
    AddFile(static_cast<int32_t>(MessageFileId::Online), kMessageEn, Numbered(16, kMessageEn, 2));
    Start();
    MessageTable::GetInstance().LoadAll(kMessageEn);

    EXPECT_EQ(GetTutorialTextByLabel("STEAM_ONLY"), "steam tutorial text");
    EXPECT_EQ(GetTutorialTextByLabel("BASE_ONLY"), "base tutorial text");
    EXPECT_EQ(GetTutorialTextByLabel("NEITHER"), "NEITHER");
    EXPECT_EQ(GetCardMenuText(0), "steam card menu 0");
    EXPECT_EQ(GetCardMenuText(1), "card menu 1"); // empty in the steam file
    EXPECT_EQ(GetCardMenuText(2), "card menu 2"); // beyond the steam file
    EXPECT_EQ(GetMenuText(1), "en:menu:1");
    EXPECT_EQ(GetCommonText(0), "en:common:0");
    EXPECT_EQ(GetMissionText(1), "en:mission:1");
    EXPECT_EQ(GetCreationMissionText(0), "en:creation_mission:0");
    EXPECT_EQ(GetOnlineTextByLabel("L1"), "en:online:1");
    EXPECT_EQ(GetOnlineTextByLabel("L9"), "L9");
    EXPECT_EQ(GetText(1, kMenu), "en:menu:1");
    EXPECT_EQ(GetTextByLabel("L0", kMenu), "en:menu:0");
}

TEST_F(MessageTableTest, LanguagePackServesItsLanguage) {
    AddFixedFiles({kMessageEn, kMessageFr});
    MessageFileWriter packMenu;
    packMenu.Add("L0", "pack menu 0");
    packMenu.Add("L1", "pack menu 1");
    WriteArchive(9, {PackEntry{"resource/message/" + EntryPath(kMenu, kMessageFr), Image(packMenu), false, ""}});
    Start();
    SteamAddOnManager addOns;
    addOns.SetLanguagePacks({{kMessageFr, kContentAddOn1Id}});

    MessageTable table;
    table.LoadAll(kMessageFr);
    EXPECT_EQ(table.GetText(1, kMenu), "pack menu 1");
    // Every file of the language comes from the pack: one it lacks stays empty.
    EXPECT_EQ(table.TextCount(kCommon), 0u);
    table.LoadAll(kMessageEn);
    EXPECT_EQ(table.GetText(1, kMenu), "en:menu:1");

    // The incremental load asks the add-on manager's loader thread.
    table.Reload(kMessageFr);
    bool done = false;
    for (int frame = 0; frame < 5000 && !done; ++frame) {
        addOns.Update();
        done = table.LoadNext();
        if (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(table.GetText(0, kMenu), "pack menu 0");
    EXPECT_EQ(table.TextCount(kTutorial), 0u);
}

TEST_F(MessageTableTest, SampleMessagesServeEveryLanguage) {
    std::string error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleMessages(WorkFolder(), &error)) << error;
    ASSERT_EQ(StartManager(), 1);
    MessageTable table;
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        table.LoadAll(language);
        for (int32_t file = 0; file < MessageTable::kFixedFileCount; ++file) {
            EXPECT_GT(table.TextCount(file), 0u) << "file " << file << " language " << language;
        }
        table.LoadExtra(kTitle);
        EXPECT_GT(table.TextCount(kTitle), 0u) << language;
        EXPECT_EQ(table.GetText(5, kMenu), std::string("[") + LanguageCode(language) + "] menu 5");
        // The number templates hold the marker outside Japanese.
        EXPECT_EQ(table.GetText(1, kMenu), std::string("[") + LanguageCode(language) + "] menu 1" +
                                               (language == kMessageJa ? "" : " [NUMBER]"));
        EXPECT_EQ(table.GetTextByLabel("MENU_001", kMenu), table.GetText(1, kMenu));
    }
    table.LoadAll(kMessageJa);
    EXPECT_EQ(table.GetText(381, static_cast<int32_t>(MessageFileId::CreationMission)), "\u4F4D");
}

} // namespace
} // namespace Vantor::Velk
