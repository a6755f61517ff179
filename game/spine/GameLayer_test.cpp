#include "game/spine/GameLayer.h"

#include "engine/core/Profile.h"
#include "game/resource/GlobalRandom.h"
#include "game/resource/SoundKit.h"
#include "game/resource/SoundManager.h"
#include "game/spine/GameHost.h"

#include "platform/audio/AudioHarness.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace Vantor::Velk {
namespace {

// ---- Configure ----------------------------------------------------------------------------------

class GameLayerConfigureTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("velk-gamelayer-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Platform::Steam::Harness::Reset();
        Platform::Steam::ClientConfig config;
        config.accountId = GetParam();
        Platform::Steam::Harness::SetCurrentClient(&Platform::Steam::Harness::AddClient(config));
        ASSERT_TRUE(Platform::Steam::Init());
        m_profile = new Profile();
        ProfileString* rootDir = m_profile->CreateEnumeration("System/Profile/RootDir");
        rootDir->AddEnumName("AppLocal", (m_folder.string() + "\\").c_str());
        // Declared by the engine before the game layer runs: an integer keeps its kind.
        m_profile->CreateInteger("Graphics/Display/Width", 0, 4096)->SetInteger(800);
    }

    void TearDown() override {
        delete m_profile;
        Platform::Steam::Shutdown();
        Platform::Steam::Harness::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::filesystem::path m_folder;
    Profile* m_profile = nullptr;
};

TEST_P(GameLayerConfigureTest, WritesTheDefaultsAndMakesThePerUserFolder) {
    GameLayer layer;
    EXPECT_EQ(0, layer.Configure(&m_profile));

    struct Expected {
        const char* path;
        const char* text;
        bool persistent;
    };
    const Expected expected[] = {
        {"System/Windows/ClassName", "KVRN", false},
        {"Graphics/Display/Width", "1280", true},
        {"Graphics/Display/Height", "720", true},
        {"System/GameLoop/Vsync", "1", true},
        {"Graphics/Quality/FXAA", "1", true},
        {"Graphics/Quality/TexturesLevel", "0", true},
        {"System/Windows/Resizable", "0", false},
        {"Graphics/FullScreen", "2", false},
        {"System/Profiler/Enabled", "1", false},
        {"System/AspectMode", "16:9", false},
        {"System/Mouse/Enabled", "1", false},
        {"System/Mouse/ShowCursor", "1", false},
        {"System/Mouse/CursorMode", "None", false},
        {"Graphics/VideoMainMemory", "33554432", false},
        {"Graphics/CommandSizePerFrame", "6291456", false},
        {"System/Profile/RootDir", "AppLocal", false},
    };
    for (const Expected& key : expected) {
        ProfileString* value = m_profile->Get(key.path);
        EXPECT_STREQ(key.text, value->GetText()) << key.path;
        EXPECT_EQ(key.persistent, value->IsPersistent()) << key.path;
    }
    // The declared integer kept its kind.
    EXPECT_EQ(ProfileKind::Integer, m_profile->Get("Graphics/Display/Width")->GetKind());

    const std::string account = std::to_string(GetParam());
    const std::string path = "Vantor\\Velk\\Saved\\SaveGames\\" + account + "\\config.ini";
    EXPECT_STREQ(path.c_str(), m_profile->Get("System/Profile/Path")->GetText());
    EXPECT_FALSE(m_profile->Get("System/Profile/Path")->IsPersistent());
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "Vantor" / "Velk" / "Saved" / "SaveGames" / account));
}

// Account 0 still gets a folder of its own ("0"); the largest id is written unsigned.
INSTANTIATE_TEST_SUITE_P(Accounts, GameLayerConfigureTest, ::testing::Values(0u, 1u, 4294967295u));

TEST(GameLayerTest, WithoutAHostEveryOperationIsHarmless) {
    GameLayer layer;
    EXPECT_EQ(nullptr, layer.GetHost());
    layer.Update(1);
    Platform::Window::Message message;
    EXPECT_EQ(0, layer.FilterMessage(&message));
    EXPECT_EQ(0, layer.WindowMessage(nullptr, kWmActivate, 0, 0));
    layer.Terminate();
    EXPECT_EQ(nullptr, layer.GetHost());
}

TEST(GameLayerTest, InitializeWithoutTheCardDatabaseFailsWithMinus7AndTerminateCleansUp) {
    // A working folder without archives: the card database cannot be opened.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velk-gamelayer-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        GameLayer layer;
        EXPECT_EQ(-7, layer.Initialize());
        EXPECT_NE(nullptr, layer.GetHost());
        EXPECT_NE(nullptr, GetModelInstanceRegistries());
        EXPECT_NE(nullptr, *GetGlobalRandom());
        layer.Terminate();
        EXPECT_EQ(nullptr, layer.GetHost());
        EXPECT_EQ(nullptr, GetModelInstanceRegistries());
        EXPECT_EQ(nullptr, GameHost::GetInstance());
    } // the destructor finds no host to delete a second time
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// ---- GameHost -----------------------------------------------------------------------------------

struct Call {
    int listener;
    uint32_t message;
    uint64_t wParam;
};

std::vector<Call>* g_calls = nullptr;

void ListenerA(uint32_t message, uint64_t wParam, int64_t, void* context) {
    g_calls->push_back({*static_cast<int*>(context), message, wParam});
}

void ListenerB(uint32_t message, uint64_t wParam, int64_t, void* context) {
    g_calls->push_back({100 + *static_cast<int*>(context), message, wParam});
}

class GameHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Audio::Harness::Reset();
        g_calls = &m_calls;
        m_host = std::make_unique<GameHost>();
    }
    void TearDown() override {
        m_sound.reset();
        m_host.reset();
        g_calls = nullptr;
        Platform::Audio::Harness::Reset();
    }

    static float Volume(int32_t sheet) {
        return SoundKitState::Current()->sheets[static_cast<size_t>(sheet)].appliedVolume;
    }

    // Every SE sheet has se and every music sheet has bgm.
    static void ExpectVolumes(float se, float bgm, const char* label) {
        for (int32_t sheet = kFirstSeSheet; sheet <= kLastSeSheet; ++sheet) {
            ASSERT_FLOAT_EQ(se, Volume(sheet)) << label << " sheet " << sheet;
        }
        for (int32_t sheet : {0, 103, 104, 105}) {
            ASSERT_FLOAT_EQ(bgm, Volume(sheet)) << label << " sheet " << sheet;
        }
    }

    std::vector<Call> m_calls;
    std::unique_ptr<GameHost> m_host;
    std::unique_ptr<SoundManager> m_sound;
};

TEST_F(GameHostTest, HostOwnsTheRootAndIsTheInstance) {
    EXPECT_EQ(m_host.get(), GameHost::GetInstance());
    EXPECT_NE(nullptr, m_host->GetRoot());
    m_host.reset();
    EXPECT_EQ(nullptr, GameHost::GetInstance());
}

TEST_F(GameHostTest, ActivationMutesAndRestoresTheSoundSheets) {
    m_sound = std::make_unique<SoundManager>();
    m_sound->SetSeVolume(0.6f);
    m_sound->SetBgmVolume(0.8f);
    ExpectVolumes(0.6f, 0.8f, "start");

    struct Case {
        uint64_t wParam;
        bool silent;
    };
    // Low word 0: deactivated; high word non-zero: minimised.
    const Case cases[] = {{0, true}, {1, false}, {0x10001, true}, {2, false}, {0x20000, true}, {1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(0, m_host->OnWindowMessage(nullptr, kWmActivate, c.wParam, 0));
        EXPECT_EQ(c.silent, m_sound->IsMuted()) << c.wParam;
        if (c.silent) {
            ExpectVolumes(0.0f, 0.0f, "inactive");
        } else {
            ExpectVolumes(0.6f, 0.8f, "active");
        }
    }
}

TEST_F(GameHostTest, OtherMessagesAndNoSoundManagerLeaveTheSoundAlone) {
    // No sound manager: nothing happens, and the listeners still run.
    int context = 1;
    m_host->AddListener(&ListenerA, &context);
    EXPECT_EQ(0, m_host->OnWindowMessage(nullptr, kWmActivate, 0, 0));
    EXPECT_EQ(1u, m_calls.size());
    m_sound = std::make_unique<SoundManager>();
    m_sound->SetSeVolume(0.4f);
    m_host->OnWindowMessage(nullptr, 0x100, 0, 0);
    EXPECT_FALSE(m_sound->IsMuted());
    EXPECT_FLOAT_EQ(0.4f, Volume(1));
}

TEST_F(GameHostTest, ListenersRunInSetOrderOncePerPair) {
    int first = 1;
    int second = 2;
    m_host->AddListener(&ListenerA, &first);
    m_host->AddListener(&ListenerA, &first); // the same pair again: held once
    m_host->AddListener(&ListenerB, &second);
    EXPECT_EQ(2u, m_host->ListenerCount());
    m_host->OnWindowMessage(nullptr, kWmActivate, 0, 0);
    // A pair added while the window is inactive sees every later message.
    m_host->AddListener(&ListenerA, &second);
    m_host->OnWindowMessage(nullptr, 0x102, 65, 0);
    m_host->RemoveListener(&ListenerB, &second);
    m_host->OnWindowMessage(nullptr, 0x100, 13, 0);

    // Set order: by callback, then by context.
    const bool aFirst = std::less<GameHost::WindowListener>()(&ListenerA, &ListenerB);
    const bool firstBeforeSecond = std::less<void*>()(&first, &second);
    std::vector<int> order6 = aFirst ? std::vector<int>{1, 102} : std::vector<int>{102, 1};
    std::vector<int> aPairs = firstBeforeSecond ? std::vector<int>{1, 2} : std::vector<int>{2, 1};
    std::vector<int> order102 =
        aFirst ? std::vector<int>{aPairs[0], aPairs[1], 102} : std::vector<int>{102, aPairs[0], aPairs[1]};
    std::vector<int> seen;
    for (const Call& call : m_calls) {
        seen.push_back(call.listener);
    }
    std::vector<int> expected = order6;
    expected.insert(expected.end(), order102.begin(), order102.end());
    expected.insert(expected.end(), aPairs.begin(), aPairs.end());
    EXPECT_EQ(expected, seen);
    EXPECT_EQ(13u, m_calls.back().wParam);
}

// A listener that removes the pair after it in the set and adds itself once more.
struct RemovingContext {
    GameHost* host;
    GameHost::WindowListener victim;
    void* victimContext;
    int calls = 0;
};

void RemovingListener(uint32_t, uint64_t, int64_t, void* context) {
    auto* self = static_cast<RemovingContext*>(context);
    ++self->calls;
    self->host->RemoveListener(self->victim, self->victimContext);
}

TEST_F(GameHostTest, AListenerRemovedDuringTheWalkIsNotCalled) {
    int victimContext = 7;
    RemovingContext remover{m_host.get(), &ListenerA, &victimContext};
    RemovingContext other{m_host.get(), &ListenerA, &victimContext};
    // Both removers come before or after the victim depending on addresses; the victim runs at most
    // once in total and never after its removal.
    m_host->AddListener(&RemovingListener, &remover);
    m_host->AddListener(&RemovingListener, &other);
    m_host->AddListener(&ListenerA, &victimContext);
    m_host->OnWindowMessage(nullptr, 0x100, 1, 0);
    m_host->OnWindowMessage(nullptr, 0x100, 2, 0);
    EXPECT_EQ(2, remover.calls);
    EXPECT_EQ(2, other.calls);
    EXPECT_LE(m_calls.size(), 1u);
    EXPECT_EQ(2u, m_host->ListenerCount());
}

} // namespace
} // namespace Vantor::Velk
