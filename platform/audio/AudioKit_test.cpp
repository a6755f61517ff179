#include "platform/audio/AudioKit.h"

#include "platform/audio/AudioTestSupport.h"

#include <cstdlib>

namespace Platform::Audio {
namespace {

using TestSupport::AudioTest;
using TestSupport::WriteBytes;
using TestSupport::WriteSheet;

TEST_F(AudioTest, InitialisesOnceAndFinalisesOnce) {
    EXPECT_TRUE(IsInitialized());
    EXPECT_EQ(Initialize(InitConfig{}), Result::AlreadyInitialized);
    ASSERT_TRUE(Harness::CurrentConfig().has_value());
    EXPECT_EQ(Harness::CurrentConfig()->serverFrequency, 60);
    EXPECT_EQ(Finalize(), Result::Ok);
    EXPECT_FALSE(IsInitialized());
    EXPECT_EQ(Finalize(), Result::NotInitialized);
    EXPECT_FALSE(Harness::CurrentConfig().has_value());
    EXPECT_EQ(Initialize(InitConfig{}), Result::Ok);
}

TEST_F(AudioTest, RefusesConfigurationsOutOfRange) {
    ASSERT_EQ(Finalize(), Result::Ok);
    const auto with = [](auto change) {
        InitConfig config;
        change(config);
        return config;
    };
    const InitConfig bad[] = {
        with([](InitConfig& c) { c.serverFrequency = 0; }),  with([](InitConfig& c) { c.serverFrequency = 1001; }),
        with([](InitConfig& c) { c.maxVirtualVoices = 0; }), with([](InitConfig& c) { c.outputSampleRate = 0; }),
        with([](InitConfig& c) { c.outputChannels = 9; }),   with([](InitConfig& c) { c.numBuses = 0; }),
    };
    for (const InitConfig& config : bad) {
        EXPECT_EQ(Initialize(config), Result::InvalidArgument);
        EXPECT_FALSE(IsInitialized());
    }
    InitConfig sixChannels;
    sixChannels.outputChannels = 6;
    EXPECT_EQ(Initialize(sixChannels), Result::Ok);
}

TEST_F(AudioTest, CallsBeforeInitialisationFail) {
    ASSERT_EQ(Finalize(), Result::Ok);
    Harness::ClearErrors();
    EXPECT_EQ(LoadSe(), nullptr);
    EXPECT_EQ(CreatePlayer(), nullptr);
    EXPECT_EQ(CreateVoicePool(VoicePoolConfig{}), nullptr);
    EXPECT_EQ(CreateStreamingBudget(32, 1000), kNoStreamingBudget);
    EXPECT_FALSE(RegisterAcf(nullptr, (temp / "none.acf").c_str()));
    EXPECT_TRUE(HasError(ErrorId::NotInitialized));
}

TEST_F(AudioTest, FinaliseKillsEveryHandle) {
    MakePlayer();
    const PlaybackId id = StartCue(2);
    ASSERT_NE(id, kInvalidPlayback);
    ASSERT_EQ(Finalize(), Result::Ok);
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Removed);
    EXPECT_EQ(GetCueCount(cueData), 0);
    EXPECT_EQ(GetPlayerStatus(player), PlayerStatus::Error);
    EXPECT_TRUE(Harness::LoadedCueData().empty());
    EXPECT_TRUE(Harness::Players().empty());
    EXPECT_TRUE(Harness::VoicePools().empty());
    EXPECT_EQ(Harness::AllocatedBytes(), 0u);
    ASSERT_EQ(Initialize(InitConfig{}), Result::Ok);
    EXPECT_EQ(Start(player), kInvalidPlayback);
}

TEST_F(AudioTest, StreamingBudgets) {
    EXPECT_EQ(StreamBitrate(2, 48000), 2 * 48000 * 16);
    const StreamingBudgetId id = CreateStreamingBudget(32, 8 * StreamBitrate(2, 48000));
    ASSERT_NE(id, kNoStreamingBudget);
    ASSERT_EQ(Harness::StreamingBudgets().size(), 1u);
    EXPECT_EQ(Harness::StreamingBudgets()[0].maxStreams, 32);
    EXPECT_EQ(Harness::StreamingBudgets()[0].maxBitrate, 8 * 2 * 48000 * 16);
    EXPECT_EQ(CreateStreamingBudget(0, 100), kNoStreamingBudget);
    EXPECT_EQ(CreateStreamingBudget(1, 0), kNoStreamingBudget);
    EXPECT_EQ(DestroyStreamingBudget(id), Result::Ok);
    EXPECT_EQ(DestroyStreamingBudget(id), Result::InvalidArgument);
    EXPECT_TRUE(Harness::StreamingBudgets().empty());
}

TEST_F(AudioTest, RegistersSettingsFileOnce) {
    std::string error;
    ASSERT_TRUE(Velk::Tools::WriteAcfFile(temp.Path() / "GPproject.acf", 8, &error)) << error;
    const std::string path = temp / "GPproject.acf";
    EXPECT_TRUE(RegisterAcf(nullptr, path.c_str()));
    EXPECT_EQ(Harness::RegisteredAcf(), path);
    EXPECT_FALSE(RegisterAcf(nullptr, path.c_str()));
    EXPECT_TRUE(HasError(ErrorId::AcfRegistered));
    UnregisterAcf();
    EXPECT_EQ(Harness::RegisteredAcf(), "");
    EXPECT_TRUE(RegisterAcf(nullptr, path.c_str()));
}

TEST_F(AudioTest, SettingsFileFailures) {
    WriteBytes(temp.Path() / "bad.acf", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'c', 'f'});
    std::string error;
    ASSERT_TRUE(Velk::Tools::WriteAcfFile(temp.Path() / "good.acf", 8, &error)) << error;

    EXPECT_FALSE(RegisterAcf(nullptr, (temp / "missing.acf").c_str()));
    EXPECT_TRUE(HasError(ErrorId::FileUnreadable));
    EXPECT_FALSE(RegisterAcf(nullptr, (temp / "bad.acf").c_str()));
    EXPECT_TRUE(HasError(ErrorId::FormatInvalid));
    EXPECT_FALSE(RegisterAcf(nullptr, nullptr));
    Harness::InjectReadFault("GOOD.ACF");
    EXPECT_FALSE(RegisterAcf(nullptr, (temp / "good.acf").c_str()));
    EXPECT_EQ(Harness::RegisteredAcf(), "");
    Harness::ClearFaults();
    EXPECT_TRUE(RegisterAcf(nullptr, (temp / "good.acf").c_str()));
}

TEST_F(AudioTest, LoadsCueDataAndFindsCuesByIdAndName) {
    const CueDataHandle data = LoadSe();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(GetCueCount(data), 4);
    EXPECT_TRUE(CueExists(data, 7));
    EXPECT_FALSE(CueExists(data, 3));
    EXPECT_FALSE(CueExists(data, -1));
    EXPECT_TRUE(CueExistsByName(data, "loop"));
    EXPECT_FALSE(CueExistsByName(data, "LOOP"));
    EXPECT_FALSE(CueExistsByName(data, nullptr));

    CueInfo info;
    ASSERT_TRUE(GetCueInfoById(data, 2, &info));
    EXPECT_EQ(info.name, "loop");
    EXPECT_EQ(info.lengthMs, 500u);
    EXPECT_TRUE(info.loop);
    ASSERT_TRUE(GetCueInfoByName(data, "long", &info));
    EXPECT_EQ(info.id, 1);
    EXPECT_FALSE(info.loop);
    EXPECT_FALSE(GetCueInfoById(data, 99, &info));
    EXPECT_EQ(info.id, 1); // untouched

    const auto loaded = Harness::LoadedCueData();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].acbPath, sePath);
    EXPECT_EQ(loaded[0].awbPath, seWaveBank);

    ReleaseCueData(data);
    EXPECT_EQ(GetCueCount(data), 0);
    EXPECT_FALSE(CueExists(data, 7));
    EXPECT_TRUE(Harness::LoadedCueData().empty());
}

TEST_F(AudioTest, LoadsCueDataWithoutWaveBank) {
    EXPECT_NE(LoadCueData(nullptr, sePath.c_str(), nullptr, nullptr), nullptr);
}

TEST_F(AudioTest, BadOrMissingSheetsFailTheirLoad) {
    WriteSheet(temp.Path() / "other", {{0, "x", 10, false}});
    WriteBytes(temp.Path() / "garbage.acb", std::vector<uint8_t>(64, 0x41));
    WriteBytes(temp.Path() / "truncated.acb", std::vector<uint8_t>(10, 0));
    struct Case {
        const char* name;
        std::string acb;
        std::string awb;
        ErrorId error;
    };
    const Case cases[] = {
        {"missing cue data", temp / "missing.acb", seWaveBank, ErrorId::FileUnreadable},
        {"missing wave bank", sePath, temp / "missing.awb", ErrorId::FileUnreadable},
        {"wave bank of another sheet", sePath, temp / "other.awb", ErrorId::WaveBankMismatch},
        {"cue data that is not one", temp / "garbage.acb", seWaveBank, ErrorId::FormatInvalid},
        {"truncated cue data", temp / "truncated.acb", seWaveBank, ErrorId::FormatInvalid},
        {"cue data given as wave bank", sePath, sePath, ErrorId::FormatInvalid},
        {"a folder", temp.Path().string(), seWaveBank, ErrorId::FileUnreadable},
    };
    for (const Case& c : cases) {
        Harness::ClearErrors();
        EXPECT_EQ(LoadCueData(nullptr, c.acb.c_str(), nullptr, c.awb.c_str()), nullptr) << c.name;
        EXPECT_TRUE(HasError(c.error)) << c.name;
    }
    EXPECT_EQ(LoadCueData(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(Harness::LoadedCueData().empty());
    EXPECT_EQ(Harness::AllocatedBytes(), 0u);
}

TEST_F(AudioTest, InjectedReadFaults) {
    Harness::InjectReadFault("se.AWB");
    EXPECT_EQ(LoadSe(), nullptr);
    Harness::ClearFaults();
    Harness::FailNextReads(1);
    EXPECT_EQ(LoadSe(), nullptr);
    EXPECT_NE(LoadSe(), nullptr);
}

TEST_F(AudioTest, ReadsSheetsThroughAnArchiveBinder) {
    // A folder named like an archive binds as one archive; entries are relative to it.
    WriteSheet(temp.Path() / "data_07_win.cpk" / "menu" / "CueSheet_Menu", {{4, "decide", 200, false}});
    std::string error;
    ASSERT_TRUE(Velk::Tools::WriteAcfFile(temp.Path() / "data_07_win.cpk" / "GPproject.acf", 8, &error));
    const std::string archive = temp / "data_07_win.cpk";

    Archive::BinderHandle binder = nullptr;
    ASSERT_EQ(Archive::CreateBinder(&binder), Archive::Result::Ok);
    int32_t analysisSize = 0;
    ASSERT_EQ(Archive::CalculateAnalysisWorkSize(archive.c_str(), &analysisSize), Archive::Result::Ok);
    std::vector<uint8_t> analysis(static_cast<size_t>(analysisSize) + 1);
    int32_t bindSize = 0;
    ASSERT_EQ(Archive::AnalyzeArchive(archive.c_str(), analysis.data(), analysisSize, &bindSize), Archive::Result::Ok);
    std::vector<uint8_t> bindWork(static_cast<size_t>(bindSize) + 1);
    Archive::BindId bind = Archive::kNoBind;
    ASSERT_EQ(Archive::BindArchive(binder, archive.c_str(), bindWork.data(), bindSize, &bind), Archive::Result::Ok);
    Archive::ExecuteServer();

    // Loads finish only in server steps of the file-system kit, and take three of them here: the
    // audio kit drives them itself.
    Archive::Harness::SetStepsPerOperation(3);
    EXPECT_TRUE(RegisterAcf(binder, "GPproject.acf"));
    const CueDataHandle data = LoadCueData(binder, "menu\\CueSheet_Menu.acb", binder, "MENU/cuesheet_menu.awb");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(CueExistsByName(data, "decide"));
    EXPECT_EQ(LoadCueData(binder, "menu/CueSheet_Missing.acb", binder, "menu/CueSheet_Missing.awb"), nullptr);

    Harness::Reset();
    EXPECT_EQ(Archive::Unbind(bind), Archive::Result::Ok);
    EXPECT_EQ(Archive::DestroyBinder(binder), Archive::Result::Ok);
}

TEST_F(AudioTest, NoFreeFileLoaderFailsTheLoad) {
    Archive::Harness::SetLoaderLimit(1);
    Archive::LoaderHandle held = nullptr;
    ASSERT_EQ(Archive::CreateLoader(&held), Archive::Result::Ok);
    EXPECT_EQ(LoadSe(), nullptr);
    EXPECT_TRUE(HasError(ErrorId::FileUnreadable));
    Archive::DestroyLoader(held);
    EXPECT_NE(LoadSe(), nullptr);
}

TEST_F(AudioTest, FileSystemKitDownFailsTheLoad) {
    ASSERT_EQ(Archive::FinalizeLibrary(), Archive::Result::Ok);
    EXPECT_EQ(LoadSe(), nullptr);
}

struct CountingHeap {
    int allocations = 0;
    int frees = 0;
    bool refuse = false;
    static void* Allocate(void* self, uint32_t size) {
        auto* heap = static_cast<CountingHeap*>(self);
        if (heap->refuse) {
            return nullptr;
        }
        ++heap->allocations;
        return std::malloc(size);
    }
    static void Free(void* self, void* memory) {
        ++static_cast<CountingHeap*>(self)->frees;
        std::free(memory);
    }
};

TEST_F(AudioTest, KitMemoryComesFromTheUserAllocator) {
    CountingHeap heap;
    EXPECT_EQ(SetUserAllocator(&CountingHeap::Allocate, &CountingHeap::Free, &heap), Result::Failed);
    ASSERT_EQ(Finalize(), Result::Ok);
    EXPECT_EQ(SetUserAllocator(&CountingHeap::Allocate, nullptr, &heap), Result::InvalidArgument);
    ASSERT_EQ(SetUserAllocator(&CountingHeap::Allocate, &CountingHeap::Free, &heap), Result::Ok);
    ASSERT_EQ(Initialize(InitConfig{}), Result::Ok);

    const CueDataHandle data = LoadSe();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(heap.allocations, 2); // cue data and wave bank images
    EXPECT_GT(Harness::AllocatedBytes(), 0u);
    ReleaseCueData(data);
    EXPECT_EQ(heap.frees, 2);
    EXPECT_EQ(Harness::AllocatedBytes(), 0u);

    heap.refuse = true;
    EXPECT_EQ(LoadSe(), nullptr);
    EXPECT_TRUE(HasError(ErrorId::OutOfMemory));
    ASSERT_EQ(Finalize(), Result::Ok);
    ASSERT_EQ(SetUserAllocator(nullptr, nullptr, nullptr), Result::Ok);
}

TEST_F(AudioTest, VoicePoolsAndPlayers) {
    VoicePoolConfig config;
    config.identifier = 12;
    config.numVoices = 8;
    config.maxChannels = 6;
    config.streamingAllowed = true;
    config.rendererType = 2;
    const VoicePoolHandle pool = CreateVoicePool(config);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(Harness::VoicePools().size(), 1u);
    EXPECT_EQ(Harness::VoicePools()[0].config.identifier, 12);
    EXPECT_EQ(Harness::VoicePools()[0].config.maxChannels, 6);

    const VoicePoolConfig bad[] = {
        {1, 0, 2, 48000, false, 0}, {1, 8, 0, 48000, false, 0},  {1, 8, 9, 48000, false, 0},
        {1, 8, 2, 0, false, 0},     {1, 8, 2, 48000, false, -1},
    };
    for (const VoicePoolConfig& c : bad) {
        EXPECT_EQ(CreateVoicePool(c), nullptr);
    }
    Harness::FailNextVoicePoolCreations(1);
    EXPECT_EQ(CreateVoicePool(config), nullptr);
    EXPECT_NE(CreateVoicePool(config), nullptr);

    Harness::FailNextPlayerCreations(1);
    EXPECT_EQ(CreatePlayer(), nullptr);
    const PlayerHandle created = CreatePlayer();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(GetPlayerStatus(created), PlayerStatus::Stop);
    const auto players = Harness::Players();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].volume, 1.0f);
    EXPECT_EQ(players[0].voicePoolIdentifier, 0);
    SetVoicePoolIdentifier(created, 12);
    EXPECT_EQ(Harness::Players()[0].voicePoolIdentifier, 12);

    DestroyPlayer(created);
    DestroyVoicePool(pool);
    EXPECT_TRUE(Harness::Players().empty());
    EXPECT_EQ(Harness::VoicePools().size(), 1u);
    Harness::ClearErrors();
    DestroyPlayer(created);
    EXPECT_TRUE(HasError(ErrorId::InvalidArgument));
}

TEST_F(AudioTest, ErrorCallbackReceivesErrors) {
    struct Sink {
        std::vector<std::pair<ErrorId, std::string>> errors;
        static void Receive(void* self, ErrorId id, const char* message) {
            static_cast<Sink*>(self)->errors.emplace_back(id, message);
        }
    } sink;
    SetErrorCallback(&Sink::Receive, &sink);
    EXPECT_EQ(LoadCueData(nullptr, (temp / "missing.acb").c_str(), nullptr, nullptr), nullptr);
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_EQ(sink.errors[0].first, ErrorId::FileUnreadable);
    EXPECT_NE(sink.errors[0].second.find("missing.acb"), std::string::npos);
    SetErrorCallback(nullptr, nullptr);
}

} // namespace
} // namespace Platform::Audio
