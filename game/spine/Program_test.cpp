#include "game/spine/Program.h"

#include "engine/core/ApplicationTestSupport.h"
#include "engine/core/Heap.h"
#include "game/network/NetworkLayer.h"
#include "game/spine/EngineLayer.h"
#include "game/spine/GameLayer.h"
#include "game/spine/HardwareLayer.h"
#include "game/resource/KeySettings.h"
#include "platform/os/OsHarness.h"
#include "tools/SampleData.h"

#include "platform/gpu/Harness.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/TempFolder.h"
#include "platform/socket/SocketHarness.h"
#include "tools/fakeserver/FakeGameServer.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <optional>
#include <string>

namespace Vantor::Velk {
namespace {

namespace WindowHarness = Platform::Window::Harness;
namespace SteamHarness = Platform::Steam::Harness;

using Vantor::Testing::ApplicationFixture;

// ---- Steam start-up ----------------------------------------------------------------------------

class ProgramSteamTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowHarness::Reset();
        SteamHarness::Reset();
    }
    void TearDown() override {
        SteamHarness::Reset();
        WindowHarness::Reset();
        Vantor::Testing::ResetApplicationRunState();
    }

    // The network layer's broadcast socket binds no real port.
    Platform::Socket::Harness::ScopedAttach m_sockets;
};

struct SteamFailureCase {
    const char* name;
    bool initFails;
    bool controllerFails;
    const char16_t* text;
    bool steamStarted; // Steam is not shut down when only the controller fails
};

class ProgramSteamFailureTest : public ProgramSteamTest, public ::testing::WithParamInterface<SteamFailureCase> {};

TEST_P(ProgramSteamFailureTest, ShowsFatalErrorAndEndsWithOne) {
    const SteamFailureCase& c = GetParam();
    Platform::Steam::ClientConfig config = SteamHarness::DefaultClient().Config();
    config.initFails = c.initFails;
    config.controllerInitFails = c.controllerFails;
    SteamHarness::DefaultClient().Configure(config);

    EXPECT_EQ(1, ProgramMain(0, nullptr));
    const auto boxes = WindowHarness::MessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(std::u16string(c.text), boxes[0].text);
    EXPECT_EQ(u"Fatal error", boxes[0].caption);
    EXPECT_EQ(nullptr, boxes[0].owner);
    EXPECT_EQ(Platform::Window::MessageBoxFlag::kIconError,
              boxes[0].flags & Platform::Window::MessageBoxFlag::kIconMask);
    EXPECT_TRUE(WindowHarness::Windows().empty()); // before any window exists
    EXPECT_EQ(c.steamStarted, Platform::Steam::IsInitialized());
}

INSTANTIATE_TEST_SUITE_P(Failures, ProgramSteamFailureTest,
                         ::testing::Values(SteamFailureCase{"Init", true, false, u"Failed to initialize Steam.", false},
                                           SteamFailureCase{"Controller", false, true,
                                                            u"Failed to SteamController Init.", true}),
                         [](const ::testing::TestParamInfo<SteamFailureCase>& info) { return info.param.name; });

// The whole program on the process-wide application: runs until the headless window closes
// itself, ends with 0, and shuts the controller and Steam down after the application.
TEST_F(ProgramSteamTest, RunsUntilTheWindowClosesAndEndsWithZero) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("program_run_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder); // the configuration file goes to the current folder
    std::optional<std::string> runtime;
    if (const char* value = std::getenv("XDG_RUNTIME_DIR")) {
        runtime = value;
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    Platform::Os::Harness::SetLocalAppDataFolder(folder.u16string());
    // The program's folder holds the sample resource tree; the program makes it the current one.
    ASSERT_NE(nullptr, KeySettings::Installed()); // read from beside the test program first
    std::string error;
    ASSERT_TRUE(::Velk::Tools::SampleData::Write(folder, &error)) << error;
    Platform::Os::Harness::SetModuleFileName((folder / "velk").u16string());
    WindowHarness::SetMaxFrames(10);

    EXPECT_EQ(0, ProgramMain(0, nullptr));
    Platform::Os::Harness::SetModuleFileName(u"");
    EXPECT_EQ(11u, WindowHarness::FrameCount());
    EXPECT_TRUE(WindowHarness::MessageBoxes().empty());
    EXPECT_TRUE(WindowHarness::Windows().empty());
    EXPECT_EQ(static_cast<int32_t>(RunState::Ended), Application::GetInstance()->GetState());
    const Platform::Steam::ClientCounters counters = SteamHarness::DefaultClient().Counters();
    EXPECT_EQ(1u, counters.controllerShutdownCalls);
    EXPECT_FALSE(Platform::Steam::IsInitialized());

    Platform::Os::Harness::SetLocalAppDataFolder(u"");
    if (runtime) {
        ::setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// ---- exit codes --------------------------------------------------------------------------------

struct ExitCodeCase {
    int32_t code;
    int32_t exitCode;
};

class ExitCodeTest : public ::testing::TestWithParam<ExitCodeCase> {};

TEST_P(ExitCodeTest, NoFailureEndsAsSuccess) {
    EXPECT_EQ(GetParam().exitCode, ExitCodeFor(GetParam().code));
}

INSTANTIATE_TEST_SUITE_P(Codes, ExitCodeTest,
                         ::testing::Values(ExitCodeCase{0, 0}, ExitCodeCase{-65536, 1}, ExitCodeCase{-196608, 1},
                                           ExitCodeCase{256, 1}, ExitCodeCase{-6, -6}, ExitCodeCase{-196609, -196609},
                                           ExitCodeCase{7, 7}));

// ---- the layer chain ---------------------------------------------------------------------------

TEST(LayerChainTest, FourLayersOutermostFirst) {
    Layer* chain = BuildLayerChain();
    ASSERT_NE(nullptr, dynamic_cast<EngineLayer*>(chain));
    Layer* hardware = chain->Next();
    ASSERT_NE(nullptr, dynamic_cast<HardwareLayer*>(hardware));
    Layer* network = hardware->Next();
    ASSERT_NE(nullptr, dynamic_cast<Network::NetworkLayer*>(network));
    Layer* game = network->Next();
    ASSERT_NE(nullptr, dynamic_cast<GameLayer*>(game));
    EXPECT_EQ(nullptr, game->Next());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(chain) % 16);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(game) % 16);
    delete chain;
}

TEST(LayerChainTest, MissingEngineLayerGivesNoChain) {
    HeapFaults::FailNextAllocations(1); // the engine layer is allocated first
    EXPECT_EQ(nullptr, BuildLayerChain());
    HeapFaults::FailNextAllocations(4);
    EXPECT_EQ(nullptr, BuildLayerChain());
}

// ---- the application's run ---------------------------------------------------------------------

using RunApplicationTest = ApplicationFixture;

// The program's folder holds the sample resource tree, as an installed game's does.
class RunGameTest : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        ASSERT_NE(nullptr, KeySettings::Installed()); // read from beside the test program first
        m_gameFolder = m_folder / "game";
        std::string error;
        ASSERT_TRUE(::Velk::Tools::SampleData::Write(m_gameFolder, &error, ::Velk::Tools::SampleCards::Small)) << error;
        m_previousFolder = std::filesystem::current_path();
        Platform::Os::Harness::SetModuleFileName((m_gameFolder / "velk").u16string());
        Platform::Steam::Harness::Reset();
        ASSERT_TRUE(Platform::Steam::Init());
    }
    void TearDown() override {
        Platform::Steam::Shutdown();
        Platform::Os::Harness::SetModuleFileName(u"");
        std::filesystem::current_path(m_previousFolder);
        ApplicationFixture::TearDown();
    }
    std::filesystem::path m_gameFolder;
    std::filesystem::path m_previousFolder;
    Platform::Socket::Harness::ScopedAttach m_sockets;
};

TEST_F(RunGameTest, RunsFramesUntilClosedAndGivesTheWindowItsSmallIcon) {
    WindowHarness::SetMaxFrames(3);
    EXPECT_EQ(0, RunApplication(*m_application, 0, nullptr));
    EXPECT_EQ(4u, WindowHarness::FrameCount()); // the fourth pass pumps the close
    bool icon = false;
    for (const auto& record : WindowHarness::DefaultProcessingLog()) {
        if (record.message == Platform::Window::Msg::kSetIcon && record.wParam == Platform::Window::IconKind::kSmall) {
            icon = WindowHarness::IconResourceId(reinterpret_cast<Platform::Window::IconHandle>(record.lParam)) == 102;
        }
    }
    EXPECT_TRUE(icon);
    EXPECT_EQ(1u, m_log.Count("device.Shutdown"));
}

TEST_F(RunGameTest, TheProgramsDeviceGivesBackEveryGpuObjectItMadeFromStartToStop) {
    Platform::Gpu::Harness::Reset();
    const size_t start = Platform::Gpu::Harness::LiveObjectCount();
    m_application->useD3D11Device = true;
    WindowHarness::SetMaxFrames(3);
    EXPECT_EQ(0, RunApplication(*m_application, 0, nullptr));
    EXPECT_FALSE(Platform::Gpu::Harness::Presents().empty()); // the device really ran
    EXPECT_EQ(start, Platform::Gpu::Harness::LiveObjectCount());
}

// The title's menu fade is a layout node quad: four vertices of 28 bytes. Between two presents the
// title draws one while the fade plays, and none once the fade has been released.
TEST_F(RunGameTest, TheTitleDrawsItsMenuFadeOncePerFrameUntilItIsReleased) {
    Platform::Gpu::Harness::Reset();
    Platform::Gpu::Harness::SetLogLimits(2000000, 200000, 10000);
    m_application->useD3D11Device = true;
    WindowHarness::SetMaxFrames(240);
    EXPECT_EQ(0, RunApplication(*m_application, 0, nullptr));
    const std::vector<Platform::Gpu::PresentRecord> presents = Platform::Gpu::Harness::Presents();
    const std::vector<Platform::Gpu::DrawRecord> draws = Platform::Gpu::Harness::Draws();
    ASSERT_GT(presents.size(), 200u);
    std::vector<int> quadsPerFrame(presents.size() + 1, 0);
    size_t frame = 0;
    for (const Platform::Gpu::DrawRecord& draw : draws) {
        while (frame < presents.size() && presents[frame].sequence < draw.sequence) {
            ++frame;
        }
        if (draw.arguments.vertexCount == 4 && !draw.vertexBuffers.empty() && draw.vertexBuffers[0].stride == 28) {
            ++quadsPerFrame[frame];
        }
    }
    int framesWithFade = 0;
    size_t lastWithFade = 0;
    for (size_t i = 0; i < quadsPerFrame.size(); ++i) {
        EXPECT_LE(quadsPerFrame[i], 1) << "frame " << i;
        if (quadsPerFrame[i] == 1) {
            ++framesWithFade;
            lastWithFade = i;
        }
    }
    EXPECT_GE(framesWithFade, 90);
    EXPECT_LE(framesWithFade, 101);
    EXPECT_LT(lastWithFade + 20, quadsPerFrame.size()); // released: the last frames draw none
}

TEST_F(RunGameTest, ASecondInstanceEndsWithOneAndNoDialog) {
    // The game layer names the window class.
    Platform::Os::InstanceLock first;
    ASSERT_EQ(Platform::Os::InstanceLock::Result::Acquired,
              first.Acquire(WindowsApplication::InstanceLockName(kWindowClassName)));
    EXPECT_EQ(1, RunApplication(*m_application, 0, nullptr));
    EXPECT_EQ(-65536, m_application->GetModeParameter());
    EXPECT_EQ(0u, WindowHarness::FrameCount()); // no frame ran
    EXPECT_TRUE(WindowHarness::MessageBoxes().empty());
}

TEST_F(RunApplicationTest, AFailedStartRunsNoFrameShowsItsErrorAndEndsWithItsCode) {
    m_application->script.createResult = -196609;
    EXPECT_EQ(-196609, RunApplication(*m_application, 0, nullptr));
    EXPECT_EQ(0u, WindowHarness::FrameCount());
    EXPECT_EQ(1u, m_log.Count("CloseWindow"));
    const auto boxes = WindowHarness::MessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(u"Failed creating the Direct3D device.", boxes[0].text);
    EXPECT_EQ(u"Fatal Error", boxes[0].caption);
}

// ---- the program as a process -------------------------------------------------------------------

// The lines of a text file.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The program creates its five network services in order, names the game server it was given (or
// says that none is), and sends no request: the keepalive posts only in network mode 2, and the
// cabinet reports 3.
TEST(ProgramProcessTest, CreatesTheNetworkServicesAndSendsNoRequest) {
    const std::filesystem::path built = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "velk";
    if (!std::filesystem::exists(built)) {
        GTEST_SKIP() << "the program is not built";
    }
    Platform::Os::TestSupport::TempFolder folder{"velk-process"};
    const std::filesystem::path game = folder.Path() / "game";
    std::string error;
    ASSERT_TRUE(::Velk::Tools::SampleData::Write(game, &error)) << error;
    std::filesystem::copy_file(built, game / "velk");
    std::filesystem::copy_file(built.parent_path() / "keys.ini", game / "keys.ini");
    std::filesystem::create_directories(folder.Path() / "server");
    std::filesystem::create_directories(folder.Path() / "data");
    ::Velk::Tools::FakeGameServer server(::Velk::Tools::FakeGameServer::Security::Tls, folder.Path() / "server");
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "with a game server" : "without a game server");
        const std::filesystem::path output = folder.Path() / (named ? "named.txt" : "unnamed.txt");
        std::ostringstream command;
        command << "cd '" << game.string() << "' && env -u VANTOR_API_HOST VANTOR_MAX_FRAMES=20 VANTOR_LOCALAPPDATA='"
                << (folder.Path() / "data").string() << "' VANTOR_HTTP_CA_FILE='" << server.TrustedRootsFile() << "'";
        if (named) {
            command << " VANTOR_API_HOST=" << server.HostAndPort();
        }
        command << " ./velk > /dev/null 2> '" << output.string() << "'";
        const int status = std::system(command.str().c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::vector<std::string> network;
        for (const std::string& line : ReadLines(output)) {
            if (line.rfind("service created: ", 0) == 0 || line.rfind("game server base: ", 0) == 0 ||
                line.rfind("no game server is configured", 0) == 0) {
                network.push_back(line);
            }
        }
        const std::string last = named ? "game server base: https://" + server.HostAndPort() + "/"
                                       : "no game server is configured (VANTOR_API_HOST is not set)";
        EXPECT_EQ(network, (std::vector<std::string>{"service created: peer services", "service created: socket library",
                                                     "service created: packet manager", "service created: web client",
                                                     "service created: keepalive", last}));
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

} // namespace
} // namespace Vantor::Velk
