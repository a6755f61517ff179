#include "game/data/SaveDataManager.h"

#include "engine/core/LogTestSupport.h"
#include "engine/core/SystemHelpers.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SaveCommonData.h"
#include "game/data/SaveCreationMissionData.h"
#include "game/data/SaveDeckEditData.h"
#include "game/data/SaveFolder.h"
#include "game/data/SaveOnlineData.h"
#include "game/data/SavePatch0Data.h"
#include "game/data/SavePlayData.h"
#include "game/data/SaveStoryData.h"
#include "game/data/SaveTitreData.h"
#include "game/menu/widgets/AccessIndicator.h"
#include "game/resource/KeySettings.h"

#include "platform/os/OsHarness.h"
#include "platform/os/TempFolder.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

namespace Vantor::Velk {
namespace {

namespace fs = std::filesystem;
using Platform::Os::TestSupport::TempFolder;

const std::vector<std::pair<std::string, uint32_t>> kSaveDataManagerTestFiles = {
    {"save_common_data", 64},           {"save_creation_mission_data", 289216}, {"save_creation_card_data", 994432},
    {"save_play_data", 110272},         {"save_story_data", 27344},             {"save_arcade_data", 6752},
    {"save_deck_edit_data", 26848},     {"save_online_data", 1168},             {"save_herolabo_mission_data", 320},
    {"save_creation_reward", 112},      {"save_network_data", 96},              {"save_license_data", 32},
    {"save_titre_data", 128},           {"save_patch0_data", 560},              {"save_steam_config_data", 3936},
};

class SaveDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The key settings are read once per process; read them before a test injects file faults.
        ASSERT_NE(KeySettings::Installed(), nullptr);
        SaveFolder::Set(m_folder.Path().string());
        Platform::Os::Harness::ClearThreadRecords();
    }
    void TearDown() override {
        SaveFolder::Set("");
        Platform::Os::Harness::FailNextFileOpens(0);
        Platform::Os::Harness::FailNextThreadCreations(0);
    }
    std::string FileOf(const std::string& block) const { return m_folder / (block + "_0.dat"); }
    // Frames until the manager is idle.
    static int RunUntilIdle(SaveDataManager& manager) {
        int frames = 0;
        while (manager.IsBusy() && frames < 10000000) {
            manager.Update();
            ++frames;
            std::this_thread::yield();
        }
        return frames;
    }
    // Every block's serialised image, by bit.
    static std::map<uint32_t, std::vector<uint8_t>> Images(const SaveDataManager& manager) {
        std::map<uint32_t, std::vector<uint8_t>> images;
        for (const std::unique_ptr<SaveBlock>& block : manager.Blocks()) {
            std::vector<uint8_t> bytes(block->GetSize());
            block->Serialize(bytes.data());
            images[block->GetBit()] = std::move(bytes);
        }
        return images;
    }
    static void MarkEveryBlock() {
        SaveCommonData::GetInstance()->SetBgmVolume(81);
        SaveCommonData::GetInstance()->GetImage().stage = 2;
        SaveCreationMissionData::GetInstance()->SetTextM3(999, "mission text");
        SavePlayData::GetInstance()->FindOrAddSmallEntry(5)[4] = 9;
        SavePlayData::GetInstance()->SetCardOrder(77, 3);
        SaveStoryData::GetInstance()->Image().Set<int32_t>(SaveStoryData::kPassingScore1, 4321);
        SaveArcadeData::GetInstance()->Image().Set<uint8_t>(100, 7);
        SaveDeckEditData::SetDeckName(*SaveDeckEditData::GetInstance()->GetDeck(1, 49), "Last deck");
        SaveOnlineData::GetInstance()->AddTimedEntry(3, 4);
        SavePatch0Data::GetInstance()->SetBitSetB(200);
        SaveTitreData::GetInstance()->Image().Set<uint8_t>(50, 0x5A);
    }
    TempFolder m_folder{"velk-save"};
};

TEST_F(SaveDataManagerTest, SavesEveryBlockInOrderAndLoadsItBackByteForByte) {
    std::map<uint32_t, std::vector<uint8_t>> saved;
    std::vector<std::string> order;
    {
        SaveDataManager manager;
        EXPECT_EQ(SaveDataManager::GetInstance(), &manager);
        MarkEveryBlock();
        saved = Images(manager);
        manager.RequestSave(SaveDataManager::kAllBlocks);
        EXPECT_TRUE(manager.IsBusy());
        EXPECT_TRUE(manager.IsSaving());
        // The order in which files appear is the registration order.
        while (manager.IsBusy()) {
            manager.Update();
            for (const auto& [name, size] : kSaveDataManagerTestFiles) {
                if (fs::exists(FileOf(name)) && std::find(order.begin(), order.end(), name) == order.end()) {
                    order.push_back(name);
                }
            }
            std::this_thread::yield();
        }
        EXPECT_EQ(manager.GetLastError(), SaveDataManager::kNoError);
    }
    EXPECT_EQ(SaveDataManager::GetInstance(), nullptr);
    ASSERT_EQ(order.size(), kSaveDataManagerTestFiles.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], kSaveDataManagerTestFiles[i].first);
        EXPECT_EQ(fs::file_size(FileOf(kSaveDataManagerTestFiles[i].first)), kSaveDataManagerTestFiles[i].second)
            << kSaveDataManagerTestFiles[i].first;
    }
    size_t saveThreads = 0;
    for (const Platform::Os::Harness::ThreadRecord& thread : Platform::Os::Harness::Threads()) {
        if (thread.name == "save thread") {
            EXPECT_EQ(thread.stackSize, 65536u);
            ++saveThreads;
        }
    }
    EXPECT_EQ(saveThreads, 15u) << "one save thread per file";

    SaveDataManager fresh;
    fresh.LoadCommonBlock();
    EXPECT_FALSE(fresh.IsLoadFailed());
    fresh.LoadAll();
    EXPECT_FALSE(fresh.IsLoadFailed());
    EXPECT_EQ(fresh.GetLastError(), SaveDataManager::kNoError);
    const std::map<uint32_t, std::vector<uint8_t>> loaded = Images(fresh);
    for (const auto& [bit, bytes] : saved) {
        EXPECT_TRUE(loaded.at(bit) == bytes) << "block 0x" << std::hex << bit;
    }
    EXPECT_TRUE(fresh.BlockFilesExist(SaveDataManager::kAllBlocks));
    EXPECT_TRUE(Testing::LogHas("Save", "save blocks 0x2003FFE loaded"));

    // A missing file stops the check and is named in the log.
    fs::remove(FileOf("save_story_data"));
    const int before = Testing::LogCount("Save", "save file missing: save_story_data_0.dat");
    EXPECT_FALSE(fresh.BlockFilesExist(SaveDataManager::kAllBlocks));
    EXPECT_EQ(Testing::LogCount("Save", "save file missing: save_story_data_0.dat"), before + 1);
}

TEST_F(SaveDataManagerTest, RefusesBadFilesAndLeavesTheDestinationUntouched) {
    {
        SaveDataManager manager;
        manager.RequestSave(SaveDataManager::kAllBlocks);
        RunUntilIdle(manager);
        ASSERT_EQ(manager.GetLastError(), SaveDataManager::kNoError);
    }
    const std::string common = FileOf("save_common_data");
    std::string good;
    {
        std::ifstream in(common, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string deckFile;
    {
        std::ifstream in(FileOf("save_deck_edit_data"), std::ios::binary);
        deckFile.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The same image under keys of other settings.
    std::string otherKeys;
    {
        std::vector<uint8_t> plain(48 + 12, 1);
        const uint8_t key[32] = {9, 8, 7};
        const uint8_t iv[16] = {1, 2, 3};
        CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption encryptor(key, sizeof(key), iv);
        CryptoPP::StringSource source(plain.data(), plain.size(), true,
                                      new CryptoPP::StreamTransformationFilter(encryptor, new CryptoPP::StringSink(otherKeys)));
    }
    std::string lastByte = good;
    lastByte.back() = static_cast<char>(lastByte.back() ^ 0x01);
    const struct {
        const char* name;
        bool present;
        std::string bytes;
        int32_t error;
    } cases[] = {
        {"missing", false, "", SaveDataManager::kErrorMissing},
        {"0 bytes", true, "", SaveDataManager::kErrorRead},
        {"last byte changed", true, lastByte, SaveDataManager::kErrorRead},
        {"16 bytes cut", true, good.substr(0, good.size() - 16), SaveDataManager::kErrorRead},
        {"another block's file", true, deckFile, SaveDataManager::kErrorRead},
        {"other key settings", true, otherKeys, SaveDataManager::kErrorRead},
    };
    SaveDataManager manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(common);
        if (c.present) {
            std::ofstream(common, std::ios::binary) << c.bytes;
        }
        std::vector<uint8_t> destination(48, 0xEE);
        uint32_t copied = 99;
        SaveDataManager local;
        EXPECT_EQ(local.ReadBlockFile(local.MakeFilePath("save_common_data"), destination.data(), 48, &copied), c.error);
        EXPECT_EQ(local.GetLastError(), c.error);
        EXPECT_EQ(copied, 0u);
        EXPECT_EQ(destination, std::vector<uint8_t>(48, 0xEE));
    }
    EXPECT_TRUE(Testing::LogHas("Save", "save_common_data_0.dat refused"));
}

TEST_F(SaveDataManagerTest, PathsNeedAFolderAndFitInTwoHundredSixtyCharacters) {
    SaveDataManager manager;
    EXPECT_EQ(manager.MakeFilePath("save_common_data"),
              Utf8ToWide(m_folder.Path().string() + "\\save_common_data_0.dat"));
    SaveFolder::Set("");
    EXPECT_TRUE(manager.MakeFilePath("save_common_data").empty()) << "never a file at the file-system root";
    std::vector<uint8_t> image(48);
    EXPECT_EQ(SaveDataManager::WriteBlockFile(u"", image.data(), 48), SaveDataManager::kErrorWrite);
    SaveFolder::Set(m_folder / std::string(250, 'f'));
    EXPECT_TRUE(manager.MakeFilePath("save_common_data").empty());
    EXPECT_EQ(SaveDataManager::FileSizeFor(26820), 26848u);
    EXPECT_EQ(SaveDataManager::FileSizeFor(48), 64u);
}

TEST_F(SaveDataManagerTest, FrameByFrameWithTheAccessIndicator) {
    Menu::AccessIndicator indicator;
    {
        SaveDataManager manager;
        SaveTitreData::GetInstance()->Image().Set<uint8_t>(50, 1);
        manager.RequestSave(0x1000);
        EXPECT_EQ(manager.GetState(), SaveDataManager::kStateSaving);
        // Two requests in one frame: the second is queued with its own snapshot.
        SaveTitreData::GetInstance()->Image().Set<uint8_t>(50, 2);
        manager.RequestSave(0x1000);
        SaveTitreData::GetInstance()->Image().Set<uint8_t>(50, 3); // reaches no request
        EXPECT_EQ(manager.QueuedRequests(), 1u);

        manager.Update(); // state 1 and 2 in one frame
        EXPECT_EQ(manager.GetState(), SaveDataManager::kStateWaiting);
        EXPECT_EQ(indicator.GetKind(), 1);
        EXPECT_EQ(manager.NoticeTimer(), 90);
        while (manager.GetState() == SaveDataManager::kStateWaiting) {
            manager.Update();
            std::this_thread::yield();
        }
        EXPECT_EQ(manager.GetState(), SaveDataManager::kStateFinished);
        EXPECT_TRUE(manager.IsBusy());
        manager.Update(); // the queued request starts again with state 1
        EXPECT_EQ(manager.GetState(), SaveDataManager::kStateSaving);
        indicator.Hide(true);
        manager.Update();
        EXPECT_EQ(indicator.GetKind(), 1) << "the second request shows the indicator again";
        EXPECT_EQ(manager.NoticeTimer(), 90);
        RunUntilIdle(manager);
        EXPECT_EQ(manager.GetState(), SaveDataManager::kStateIdle);
        EXPECT_EQ(manager.GetLastError(), SaveDataManager::kNoError);
    }
    SaveDataManager manager;
    SaveCommonData::GetInstance()->GetImage().stage = 0; // no load mask: read the one block by hand
    std::vector<uint8_t> image(100);
    uint32_t copied = 0;
    ASSERT_EQ(manager.ReadBlockFile(manager.MakeFilePath("save_titre_data"), image.data(), 100, &copied), 0);
    EXPECT_EQ(image[50], 2) << "the second snapshot was written last";
}

TEST_F(SaveDataManagerTest, NoticeTimerWaitsForTheSaveThenHidesTheIndicator) {
    Menu::AccessIndicator indicator;
    SaveDataManager manager;
    manager.RequestSave(SaveDataManager::kAllBlocks);
    int frames = 0;
    while (manager.IsBusy()) {
        manager.Update();
        indicator.Update();
        ++frames;
        if (manager.IsBusy()) {
            ASSERT_GE(manager.NoticeTimer(), 1) << "the notice stays while the save runs (frame " << frames << ")";
            ASSERT_EQ(indicator.GetKind(), 1);
        }
        std::this_thread::yield();
    }
    for (int frame = 0; frame < 200 && manager.NoticeTimer() > 0; ++frame) {
        EXPECT_EQ(indicator.GetKind(), 1) << "shown until the timer runs out";
        manager.Update();
        indicator.Update();
    }
    EXPECT_EQ(manager.NoticeTimer(), 0);
    for (int frame = 0; frame < 100; ++frame) {
        indicator.Update();
    }
    EXPECT_FALSE(indicator.IsShown()) << "hidden once the notice ran out and the minimum passed";
}

TEST_F(SaveDataManagerTest, SilentCountSkipsTheIndicatorOnce) {
    Menu::AccessIndicator indicator;
    SaveDataManager manager;
    ++manager.RequestCounter();
    manager.RequestSave(0x400);
    manager.Update();
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_EQ(manager.NoticeTimer(), 0);
    EXPECT_EQ(manager.RequestCounter(), 0);
    RunUntilIdle(manager);
    manager.RequestSave(0x400);
    manager.Update();
    EXPECT_EQ(indicator.GetKind(), 1);
    RunUntilIdle(manager);
}

TEST_F(SaveDataManagerTest, AFailedWriteGoesOnWithTheNextBlockAndReadsFourOnceIdle) {
    SaveDataManager manager;
    Platform::Os::Harness::FailNextFileOpens(1);
    manager.RequestSave(0x1 | 0x400 | 0x800);
    manager.Update();
    RunUntilIdle(manager);
    EXPECT_EQ(manager.GetLastError(), SaveDataManager::kErrorWrite);
    EXPECT_FALSE(fs::exists(FileOf("save_common_data")));
    EXPECT_TRUE(fs::exists(FileOf("save_network_data")));
    EXPECT_TRUE(fs::exists(FileOf("save_license_data")));
    EXPECT_TRUE(manager.BlockFilesExist(0xC00)) << "a write error says nothing about the files";

    // A request while busy does not clear the error of the chain; one made while idle does.
    manager.RequestSave(0x400);
    EXPECT_EQ(manager.GetLastError(), SaveDataManager::kNoError);
    RunUntilIdle(manager);

    // A save thread that cannot start is error 4 and the chain goes on.
    Platform::Os::Harness::FailNextThreadCreations(1);
    manager.RequestSave(0x400 | 0x800);
    RunUntilIdle(manager);
    EXPECT_EQ(manager.GetLastError(), SaveDataManager::kErrorWrite);
    EXPECT_TRUE(Testing::LogHas("Save", "the save thread could not be started"));
}

TEST_F(SaveDataManagerTest, MasksWithoutBlocksWriteNothing) {
    SaveDataManager manager;
    manager.RequestSave(0);
    manager.RequestSave(0x80000000u | 0x4000u);
    EXPECT_FALSE(manager.IsBusy());
    manager.RequestSave(0x4000u | 0x400u); // an unknown bit beside a block
    EXPECT_EQ(manager.CurrentMask(), 0x400u);
    RunUntilIdle(manager);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(m_folder / "_0.dat"));
}

TEST_F(SaveDataManagerTest, DestructionWritesWhatIsQueued) {
    {
        SaveDataManager manager;
        manager.RequestSave(0x1);
        manager.RequestSave(0x400);
        manager.RequestSave(0x800);
        manager.Update(); // the first write runs
    }
    EXPECT_TRUE(fs::exists(FileOf("save_common_data")));
    EXPECT_TRUE(fs::exists(FileOf("save_network_data")));
    EXPECT_TRUE(fs::exists(FileOf("save_license_data")));
}

TEST_F(SaveDataManagerTest, StartUpEdgeCases) {
    // First start: no common file: defaults, load failed clear.
    {
        SaveDataManager manager;
        manager.LoadCommonBlock();
        EXPECT_FALSE(manager.IsLoadFailed());
        EXPECT_EQ(manager.CommonStage(), 1);
        manager.LoadAll();
        EXPECT_FALSE(manager.BlockFilesExist(SaveDataManager::kAllBlocks));
        ++manager.RequestCounter();
        manager.RequestSave(SaveDataManager::kAllBlocks);
        RunUntilIdle(manager);
    }
    // A stage-1 common file loads every block but common and patch0; patch0 keeps its defaults.
    {
        SaveDataManager manager;
        SavePatch0Data::GetInstance()->SetBitSetB(5);
        SaveOnlineData::GetInstance()->AddTimedEntry(1, 2);
        manager.RequestSave(0x2080);
        RunUntilIdle(manager);
    }
    {
        SaveDataManager manager;
        manager.LoadCommonBlock();
        EXPECT_EQ(manager.CommonStage(), 1) << "an old common block keeps its stage";
        manager.LoadAll();
        EXPECT_FALSE(SavePatch0Data::GetInstance()->TestBitSetB(5));
        EXPECT_FALSE(SaveOnlineData::GetInstance()->AddTimedEntry(-1, 2));
        EXPECT_EQ(SaveOnlineData::GetInstance()->Image().Get<int32_t>(SaveOnlineData::kTimedEntries), 1);
    }
    // A damaged common file: load failed, nothing else read, the files are kept.
    {
        std::ofstream(FileOf("save_common_data"), std::ios::binary | std::ios::trunc) << std::string(64, 'x');
        SaveDataManager manager;
        manager.LoadCommonBlock();
        EXPECT_TRUE(manager.IsLoadFailed());
        EXPECT_FALSE(manager.LastKeptFolder().empty());
        EXPECT_TRUE(fs::exists(m_folder / "kept_1/save_online_data_0.dat"));
        EXPECT_FALSE(fs::exists(FileOf("save_online_data")));
        EXPECT_EQ(SaveOnlineData::GetInstance()->Image().Get<int32_t>(SaveOnlineData::kTimedEntries), -1);
        EXPECT_TRUE(Testing::LogHas("Save", "the save files were kept in"));
        manager.ClearLoadFailed();
        manager.ResetAllBlocks();
        ++manager.RequestCounter();
        manager.RequestSave(SaveDataManager::kAllBlocks);
        RunUntilIdle(manager);
    }
    // One unreadable block among several: every block reset, the blocks read before it included.
    {
        SaveDataManager manager;
        SaveCommonData::GetInstance()->GetImage().stage = 2;
        SaveCreationMissionData::GetInstance()->SetTextM1(0, "kept text");
        manager.RequestSave(SaveDataManager::kAllBlocks);
        RunUntilIdle(manager);
    }
    fs::resize_file(FileOf("save_story_data"), 16);
    {
        SaveDataManager manager;
        manager.LoadCommonBlock();
        ASSERT_FALSE(manager.IsLoadFailed());
        manager.LoadAll();
        EXPECT_TRUE(manager.IsLoadFailed());
        EXPECT_EQ(SaveCreationMissionData::GetInstance()->GetTextM1(0), "");
        EXPECT_TRUE(fs::exists(m_folder / "kept_2/save_creation_mission_data_0.dat")) << "a kept folder is never reused";
    }
}

TEST_F(SaveDataManagerTest, VersionMismatchResetsThatBlockAlone) {
    {
        SaveDataManager manager;
        SaveCommonData::GetInstance()->GetImage().stage = 2;
        SaveCreationMissionData::GetInstance()->SetTextM2(3, "old");
        SaveCreationMissionData::GetInstance()->Image().Set<int32_t>(0, 122);
        SaveOnlineData::GetInstance()->AddTimedEntry(8, 9);
        manager.RequestSave(SaveDataManager::kAllBlocks);
        RunUntilIdle(manager);
    }
    SaveDataManager manager;
    manager.LoadCommonBlock();
    manager.LoadAll();
    EXPECT_FALSE(manager.IsLoadFailed());
    EXPECT_EQ(SaveCreationMissionData::GetInstance()->GetTextM2(3), "");
    EXPECT_EQ(SaveCreationMissionData::GetInstance()->Image().Get<int32_t>(0), 123);
    EXPECT_EQ(SaveOnlineData::GetInstance()->Image().Get<int32_t>(SaveOnlineData::kTimedEntries), 8);
}

} // namespace
} // namespace Vantor::Velk
