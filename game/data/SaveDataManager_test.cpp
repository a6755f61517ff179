#include "game/data/SaveDataManager.h"

#include "game/data/SaveCommonData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Block files in memory; records the writes in order.
class MemoryStorage : public SaveBlockStorage {
public:
    bool Exists(const std::string& name) override { return files.count(name) != 0; }
    bool Read(const std::string& name, std::vector<uint8_t>* bytes) override {
        auto found = files.find(name);
        if (found == files.end() || unreadable.count(name) != 0) {
            return false;
        }
        *bytes = found->second;
        return true;
    }
    bool Write(const std::string& name, const std::vector<uint8_t>& bytes) override {
        writes.push_back(name);
        if (readOnly) {
            return false;
        }
        files[name] = bytes;
        return true;
    }
    std::map<std::string, std::vector<uint8_t>> files;
    std::set<std::string> unreadable;
    std::vector<std::string> writes;
    bool readOnly = false;
};

std::vector<uint8_t> CommonImage(int32_t stage, int32_t language) {
    SaveCommonData::Image image{};
    image.stage = stage;
    image.language = language;
    image.bgmVolume = 70;
    std::vector<uint8_t> bytes(sizeof(image));
    std::memcpy(bytes.data(), &image, sizeof(image));
    return bytes;
}

class SaveDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager.SetStorage(&storage);
        manager.ResetAllBlocks();
    }
    MemoryStorage storage;
    SaveDataManager manager;
};

TEST_F(SaveDataManagerTest, ARequestIsSavingUntilTheNextUpdateThenIdle) {
    EXPECT_EQ(manager.GetState(), SaveDataManager::kStateIdle);
    manager.RequestSave(0x9);
    EXPECT_TRUE(manager.IsSaving());
    EXPECT_EQ(manager.CurrentMask(), 0x9u);
    EXPECT_TRUE(storage.writes.empty());
    manager.Update();
    EXPECT_EQ(storage.writes, (std::vector<std::string>{"save_common_data", "save_play_data"}));
    EXPECT_EQ(manager.GetState(), SaveDataManager::kStateFinished);
    EXPECT_FALSE(manager.IsSaving());
    EXPECT_TRUE(manager.IsBusy());
    manager.Update();
    EXPECT_EQ(manager.GetState(), SaveDataManager::kStateIdle);
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_EQ(manager.GetLastError(), SaveDataManager::kNoError);
}

TEST_F(SaveDataManagerTest, RequestsWhileBusyAreQueuedInOrder) {
    manager.RequestSave(0x1);
    manager.RequestSave(0x800);
    manager.RequestSave(0x40000000); // no block has this bit: an empty request
    EXPECT_EQ(manager.QueuedRequests(), 2u);
    std::vector<int32_t> states;
    for (int frame = 0; frame < 6; ++frame) {
        manager.Update();
        states.push_back(manager.GetState());
    }
    EXPECT_EQ(states, (std::vector<int32_t>{6, 1, 6, 1, 6, 0}));
    EXPECT_EQ(storage.writes, (std::vector<std::string>{"save_common_data", "save_license_data"}));
}

TEST_F(SaveDataManagerTest, AllBlocksMaskWritesEveryBlockOnce) {
    manager.RequestSave(SaveDataManager::kAllBlocks);
    manager.Update();
    EXPECT_EQ(storage.writes.size(), SaveDataManager::Blocks().size());
    EXPECT_TRUE(manager.BlockFilesExist(SaveDataManager::kAllBlocks));
}

TEST_F(SaveDataManagerTest, TheSnapshotIsTakenWhenTheRequestIsMade) {
    SaveCommonData::GetInstance()->SetBgmVolume(11);
    manager.RequestSave(SaveDataManager::kCommonBlock);
    SaveCommonData::GetInstance()->SetBgmVolume(99);
    manager.Update();
    SaveCommonData::Image stored{};
    std::memcpy(&stored, storage.files.at("save_common_data").data(), sizeof(stored));
    EXPECT_EQ(stored.bgmVolume, 11);
}

TEST_F(SaveDataManagerTest, AFailedWriteOrNoStorageSetsTheError) {
    for (const bool withStorage : {true, false}) {
        SCOPED_TRACE(withStorage);
        SaveDataManager local;
        MemoryStorage readOnly;
        readOnly.readOnly = true;
        local.SetStorage(withStorage ? &readOnly : nullptr);
        local.RequestSave(0x1);
        local.Update();
        local.Update();
        EXPECT_EQ(local.GetState(), SaveDataManager::kStateIdle);
        EXPECT_EQ(local.GetLastError(), SaveDataManager::kErrorWrite);
        EXPECT_FALSE(local.BlockFilesExist(0x1));
    }
}

TEST_F(SaveDataManagerTest, CommonBlockLoadsAndAMalformedOneSetsTheLoadErrorFlag) {
    storage.files["save_common_data"] = CommonImage(2, 3);
    manager.LoadCommonBlock();
    EXPECT_FALSE(manager.IsLoadFailed());
    EXPECT_EQ(manager.CommonStage(), 2);
    EXPECT_EQ(SaveCommonData::GetInstance()->GetLanguage(), 3);

    storage.files["save_common_data"].resize(10);
    manager.LoadCommonBlock();
    EXPECT_TRUE(manager.IsLoadFailed());
    EXPECT_EQ(manager.CommonStage(), 1); // reset to the defaults
}

TEST_F(SaveDataManagerTest, AMissingCommonBlockIsAFirstStartWithoutError) {
    manager.LoadCommonBlock();
    EXPECT_FALSE(manager.IsLoadFailed());
    EXPECT_FALSE(manager.BlockFilesExist(SaveDataManager::kAllBlocks));
    EXPECT_NE(manager.CommonStage(), SaveDataManager::kCurrentCommonStage);
}

TEST_F(SaveDataManagerTest, LoadAllReadsTheBlocksTheStageAllowsAndFlagsAFailedRead) {
    manager.RequestSave(SaveDataManager::kAllBlocks);
    manager.Update();
    manager.Update();
    manager.SetCommonStage(2);
    manager.LoadAll();
    EXPECT_FALSE(manager.IsLoadFailed());

    storage.unreadable.insert("save_story_data");
    manager.LoadAll();
    EXPECT_TRUE(manager.IsLoadFailed());
    manager.ClearLoadFailed();
    EXPECT_FALSE(manager.IsLoadFailed());
}

TEST_F(SaveDataManagerTest, StartUpSequenceAsksForAFullSaveThenAStageSave) {
    // The game root's order: load, full save when files are missing, stage save when the stage is old.
    manager.LoadCommonBlock();
    if (!manager.BlockFilesExist(SaveDataManager::kAllBlocks) || manager.IsLoadFailed()) {
        ++manager.RequestCounter();
        manager.RequestSave(SaveDataManager::kAllBlocks);
    }
    if (manager.CommonStage() != SaveDataManager::kCurrentCommonStage) {
        manager.SetCommonStage(SaveDataManager::kCurrentCommonStage);
        ++manager.RequestCounter();
        manager.RequestSave(SaveDataManager::kCommonBlock);
    }
    EXPECT_EQ(manager.RequestCounter(), 2);
    EXPECT_EQ(manager.QueuedRequests(), 1u);
    while (manager.IsBusy()) {
        manager.Update();
    }
    EXPECT_EQ(manager.RequestCounter(), 0);
    SaveCommonData::Image stored{};
    std::memcpy(&stored, storage.files.at("save_common_data").data(), sizeof(stored));
    EXPECT_EQ(stored.stage, 2);
}

} // namespace
} // namespace Vantor::Velk
