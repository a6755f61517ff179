#include "game/spine/Program.h"

#include "engine/core/Application.h"
#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "game/network/NetworkLayer.h"
#include "game/spine/EngineLayer.h"
#include "game/spine/GameLayer.h"
#include "game/spine/HardwareLayer.h"

#include "platform/os/Environment.h"
#include "platform/steam/Steam.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

#include <new>

namespace Vantor::Velk {

namespace {

constexpr uint64_t kLayerAlignment = 16;

void* AllocateLayer(uint64_t size) {
    return Allocate(size, kLayerAlignment, 0, -1, 0);
}

void ShowSteamFailure(const char16_t* text) {
    Platform::Window::MessageBox(nullptr, text, kSteamFailureCaption,
                                 Platform::Window::MessageBoxFlag::kOk | Platform::Window::MessageBoxFlag::kIconError);
}

// Copies what the game logs about its start-up and its screens to the error output, so that a run
// from a terminal shows where the game is.
class ConsoleLogSink final : public LogSink {
public:
    void Write(LogChannel& channel, const char* text) override { Platform::Os::WriteErrorLine(text); }
};

ConsoleLogSink g_consoleSink;

void AttachConsoleLog() {
    for (const char* name : kConsoleLogChannels) {
        LogChannelRegistry* registry = LogChannelRegistry::GetInstance();
        LogChannel* channel = registry != nullptr ? registry->GetOrCreate(name) : nullptr;
        if (channel == nullptr) {
            continue;
        }
        bool attached = false;
        for (LogSink* sink : channel->Sinks()) {
            attached = attached || sink == &g_consoleSink;
        }
        if (!attached) {
            channel->AddSink(&g_consoleSink);
        }
    }
}

} // namespace

Layer* BuildLayerChain() {
    void* engineMemory = AllocateLayer(sizeof(EngineLayer));
    void* hardwareMemory = AllocateLayer(sizeof(HardwareLayer));
    void* networkMemory = AllocateLayer(sizeof(Network::NetworkLayer));
    void* gameMemory = AllocateLayer(sizeof(GameLayer));

    // Innermost first. A missing layer cuts the chain before it: what was built inside it is
    // destroyed, as nothing would own it.
    Layer* chain = gameMemory != nullptr ? new (gameMemory) GameLayer(nullptr) : nullptr;
    if (networkMemory != nullptr) {
        chain = new (networkMemory) Network::NetworkLayer(chain);
    } else {
        delete chain;
        chain = nullptr;
    }
    if (hardwareMemory != nullptr) {
        chain = new (hardwareMemory) HardwareLayer(chain);
    } else {
        delete chain;
        chain = nullptr;
    }
    if (engineMemory != nullptr) {
        chain = new (engineMemory) EngineLayer(chain);
    } else {
        delete chain;
        chain = nullptr;
    }
    return chain;
}

int32_t ExitCodeFor(int32_t code) {
    if (code != 0 && (code & 0xFF) == 0) {
        return 1;
    }
    return code;
}

int32_t RunApplication(Application& application, int32_t argumentCount, char** arguments) {
    Layer* chain = BuildLayerChain();
    if (int32_t code = application.Initialize(argumentCount, arguments, chain)) {
        application.RequestExit(code);
    }
    if (application.GetLayers().Count() == 0) {
        // The application did not take the chain (its start failed before adding it).
        delete chain;
    }

    Platform::Window::IconHandle icon = Platform::Window::LoadIcon(application.GetInstanceHandle(), kSmallIconId);
    Platform::Window::SendMessage(application.GetWindow(), Platform::Window::Msg::kSetIcon,
                                  Platform::Window::IconKind::kSmall, reinterpret_cast<int64_t>(icon));

    constexpr int32_t kExitRequested = static_cast<int32_t>(RunState::ExitRequested);
    constexpr int32_t kEnded = static_cast<int32_t>(RunState::Ended);
    if (application.GetState() < kExitRequested) {
        while (application.GetState() != kEnded) {
            application.RunFrame();
        }
    }
    application.Terminate();
    return ExitCodeFor(application.GetModeParameter());
}

int32_t ProgramMain(int32_t argumentCount, char** arguments) {
    AttachConsoleLog();
    if (!Platform::Steam::Init()) {
        ShowSteamFailure(kSteamInitFailure);
        return 1;
    }
    Platform::Steam::Controller* controller = Platform::Steam::GetController();
    if (controller == nullptr || !controller->Init()) {
        ShowSteamFailure(kSteamControllerFailure);
        return 1;
    }

    const int32_t exitCode = RunApplication(*Application::GetInstance(), argumentCount, arguments);

    controller->Shutdown();
    Platform::Steam::Shutdown();
    return exitCode;
}

} // namespace Vantor::Velk
