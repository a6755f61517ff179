#pragma once
// Shared by the tests of this folder: a temporary folder, cue sheets written with the sample-data
// writer, and a fixture that brings the file-system kit (manual server) and the audio kit up and
// down again.

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "platform/audio/AudioHarness.h"
#include "platform/audio/AudioKit.h"
#include "tools/CueSheetWriter.h"
#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Platform::Audio::TestSupport {

// A folder below the system's temporary folder, removed with everything in it on destruction.
class TempFolder : public Platform::Os::TestSupport::TempFolder {
public:
    TempFolder() : Platform::Os::TestSupport::TempFolder("velk-audio") {}
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes <pathWithoutExtension>.acb/.awb with the given cues.
inline void WriteSheet(const std::filesystem::path& pathWithoutExtension,
                       const std::vector<Velk::Tools::CueDefinition>& cues) {
    Velk::Tools::CueSheetWriter writer;
    for (const auto& cue : cues) {
        writer.Add(cue);
    }
    std::string error;
    ASSERT_TRUE(writer.WriteFiles(pathWithoutExtension, &error)) << error;
}

// The archive kit in manual-server mode and the audio kit initialised (60 server steps per
// second); a sheet "se" with cues 0 "short" (100 ms), 1 "long" (1000 ms), 2 "loop" (500 ms,
// looping) and 7 "zero" (0 ms) is written to the temporary folder.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        ASSERT_TRUE(Archive::Harness::Reset());
        Archive::Harness::SetManualServer(true);
        int32_t size = 0;
        Archive::LibraryConfig config;
        ASSERT_EQ(Archive::CalculateLibraryWorkSize(config, &size), Archive::Result::Ok);
        archiveWork.assign(static_cast<size_t>(size), 0);
        ASSERT_EQ(Archive::InitializeLibrary(config, archiveWork.data(), size), Archive::Result::Ok);
        ASSERT_EQ(Initialize(InitConfig{}), Result::Ok);
        WriteSheet(temp.Path() / "se",
                   {{0, "short", 100, false}, {1, "long", 1000, false}, {2, "loop", 500, true}, {7, "zero", 0, false}});
        sePath = temp / "se.acb";
        seWaveBank = temp / "se.awb";
    }
    void TearDown() override {
        Harness::Reset();
        if (Archive::Harness::IsInitialized()) {
            EXPECT_EQ(Archive::FinalizeLibrary(), Archive::Result::Ok);
        }
        Archive::Harness::Reset();
    }

    CueDataHandle LoadSe() { return LoadCueData(nullptr, sePath.c_str(), nullptr, seWaveBank.c_str()); }

    // Cue data "se", a voice pool of identifier 5 and a player using it.
    void MakePlayer() {
        cueData = LoadSe();
        ASSERT_NE(cueData, nullptr);
        VoicePoolConfig pool;
        pool.identifier = 5;
        ASSERT_NE(CreateVoicePool(pool), nullptr);
        player = CreatePlayer();
        ASSERT_NE(player, nullptr);
        SetVoicePoolIdentifier(player, 5);
    }

    PlaybackId StartCue(int32_t cueId) {
        EXPECT_TRUE(SetCueId(player, cueData, cueId));
        return Start(player);
    }

    bool HasError(ErrorId id) const {
        for (const auto& error : Harness::Errors()) {
            if (error.id == id) {
                return true;
            }
        }
        return false;
    }

    std::vector<Harness::PlaybackEvent> EventsOf(PlaybackId id) const {
        std::vector<Harness::PlaybackEvent> events;
        for (const auto& record : Harness::PlaybackLog()) {
            if (record.id == id) {
                events.push_back(record.event);
            }
        }
        return events;
    }

    TempFolder temp;
    std::vector<uint8_t> archiveWork;
    std::string sePath;
    std::string seWaveBank;
    CueDataHandle cueData = nullptr;
    PlayerHandle player = nullptr;
};

} // namespace Platform::Audio::TestSupport
