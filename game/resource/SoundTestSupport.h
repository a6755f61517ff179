#pragma once
// Shared by tests that check which cues a component plays: brings up the archive library (manual
// server) and the audio stand-in in a temporary working folder, writes the sample sound data and one
// test cue sheet, loads the system sheets and the test sheet into its slot, and reads the cues started.

#include "game/resource/SoundKit.h"
#include "game/resource/SoundManager.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "platform/audio/AudioHarness.h"
#include "platform/os/TempFolder.h"
#include "tools/CueSheetWriter.h"
#include "tools/SampleSound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

class SoundCueRig {
public:
    // Cue ids `cues` are named namePrefix + id in the sheet written at sheetPath and loaded into `slot`.
    void Start(int32_t slot, const std::string& sheetPath, const std::vector<int32_t>& cues,
               const std::string& namePrefix) {
        Platform::Audio::Harness::Reset();
        ASSERT_TRUE(Platform::Archive::Harness::Reset());
        Platform::Archive::Harness::SetManualServer(true);
        int32_t size = 0;
        Platform::Archive::LibraryConfig config;
        ASSERT_EQ(Platform::Archive::CalculateLibraryWorkSize(config, &size), Platform::Archive::Result::Ok);
        m_archiveWork.assign(static_cast<size_t>(size), 0);
        ASSERT_EQ(Platform::Archive::InitializeLibrary(config, m_archiveWork.data(), size),
                  Platform::Archive::Result::Ok);
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        std::string error;
        ASSERT_TRUE(::Velk::Tools::WriteSampleSound(m_folder.Path(), &error)) << error;
        ::Velk::Tools::CueSheetWriter writer;
        for (int32_t cue : cues) {
            writer.Add({cue, namePrefix + std::to_string(cue), 100, false});
        }
        ASSERT_TRUE(writer.WriteFiles(sheetPath, &error)) << error;
        m_sound = std::make_unique<SoundManager>();
        m_sound->LoadSystemSheets();
        ASSERT_TRUE(m_sound->LoadCueSheet(slot, sheetPath));
        Platform::Audio::Harness::ClearPlaybackLog();
    }

    void Stop() {
        m_sound.reset();
        Platform::Audio::Harness::Reset();
        if (Platform::Archive::Harness::IsInitialized()) {
            Platform::Archive::FinalizeLibrary();
        }
        Platform::Archive::Harness::Reset();
        if (!m_previousFolder.empty()) {
            std::filesystem::current_path(m_previousFolder);
        }
    }

    // The cues started since the last call, in order.
    std::vector<int32_t> StartedCues() {
        RunAudioKitServer();
        std::vector<int32_t> cues;
        for (const auto& record : Platform::Audio::Harness::PlaybackLog()) {
            if (record.event == Platform::Audio::Harness::PlaybackEvent::Started) {
                cues.push_back(record.cueId);
            }
        }
        Platform::Audio::Harness::ClearPlaybackLog();
        return cues;
    }

private:
    Platform::Os::TestSupport::TempFolder m_folder;
    std::filesystem::path m_previousFolder;
    std::vector<uint8_t> m_archiveWork;
    std::unique_ptr<SoundManager> m_sound;
};

} // namespace Vantor::Velk::TestSupport
