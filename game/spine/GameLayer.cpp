#include "game/spine/GameLayer.h"

#include "game/spine/UnitPlacementTool.h"

#include "game/data/SaveFolder.h"

#include "engine/core/Profile.h"
#include "engine/core/ProfileIni.h"
#include "engine/core/model/ModelInstanceRegistries.h"
#include "engine/graphics/TaskSystem.h"
#include "game/resource/GlobalRandom.h"
#include "game/spine/GameHost.h"
#include "game/spine/GameRoot.h"
#include "game/spine/HardwareInput.h"

#include "platform/os/Folders.h"
#include "platform/os/Text.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamId.h"
#include "platform/steam/User.h"

#include <string>

namespace Vantor::Velk {

namespace {

ModelInstanceRegistries* g_registries = nullptr;

// Gets or creates the key, sets it and optionally marks it persistent.
void SetInteger(Profile* const* profile, const char* path, int64_t value, bool persistent) {
    ProfileString* key = ProfileGet(profile, path);
    key->SetInteger(value);
    if (persistent) {
        key->SetPersistent();
    }
}

void SetText(Profile* const* profile, const char* path, const char* value) {
    ProfileGet(profile, path)->SetString(value);
}

uint32_t CurrentAccountId() {
    Platform::Steam::User* user = Platform::Steam::GetUser();
    if (user == nullptr) {
        return 0;
    }
    return Platform::Steam::AccountIdOf(user->GetSteamId());
}

} // namespace

ModelInstanceRegistries* GetModelInstanceRegistries() {
    return g_registries;
}

std::string ProfilePathFor(uint32_t accountId) {
    return std::string(kSaveFolder) + "\\" + std::to_string(accountId) + "\\config.ini";
}

GameLayer::GameLayer(Layer* next) : Layer(next) {}

GameLayer::~GameLayer() {
    delete m_host;
    m_host = nullptr;
}

int32_t GameLayer::Configure(Profile* const* profile) {
    if (profile == nullptr || *profile == nullptr) {
        return 0;
    }
    SetText(profile, "System/Windows/TitleName", kProductTitle);
    SetText(profile, "System/Windows/ClassName", kWindowClassName);
    SetInteger(profile, "Graphics/Display/Width", 1280, true);
    SetInteger(profile, "Graphics/Display/Height", 720, true);
    SetInteger(profile, "System/GameLoop/Vsync", 1, true);
    SetInteger(profile, "Graphics/Quality/FXAA", 1, true);
    SetInteger(profile, "Graphics/Quality/TexturesLevel", 0, true);
    SetInteger(profile, "System/Windows/Resizable", 0, false);
    SetInteger(profile, "Graphics/FullScreen", 2, false);
    SetInteger(profile, "System/Profiler/Enabled", 1, false);
    SetText(profile, "System/AspectMode", "16:9");
    SetInteger(profile, "System/Mouse/Enabled", 1, false);
    SetInteger(profile, "System/Mouse/ShowCursor", 1, false);
    SetText(profile, "System/Mouse/CursorMode", "None");
    SetInteger(profile, "Graphics/VideoMainMemory", 0x2000000, false);
    SetInteger(profile, "Graphics/CommandSizePerFrame", 0x600000, false);
    SetText(profile, "System/Profile/RootDir", "AppLocal");

    const std::string path = ProfilePathFor(CurrentAccountId());
    SetText(profile, "System/Profile/Path", path.c_str());

    // The folder of the file, as the ini writer forms its name, is the save folder; it is created there.
    const std::string fullName =
        ProfileIni::MakeFilePath(ProfileGet(profile, "System/Profile/RootDir")->GetString(), path.c_str());
    const size_t cut = fullName.rfind('\\');
    SaveFolder::Set(cut == std::string::npos ? fullName : fullName.substr(0, cut));
    return 0;
}

int32_t GameLayer::Initialize() {
    bool registriesFailed = false;
    if (g_registries == nullptr) {
        g_registries = new ModelInstanceRegistries();
        registriesFailed = g_registries == nullptr;
    }
    CreateGlobalRandom();
    Input::SetActivePad(0);

    delete m_host;
    m_host = new GameHost();
    int32_t result = 0;
    GameRoot* root = m_host != nullptr ? m_host->GetRoot() : nullptr;
    if (root != nullptr) {
        result = root->Initialize();
        if (result == 0) {
            result = root->CreateManagers();
        }
    }
    if (registriesFailed) {
        return -1;
    }
    return result;
}

void GameLayer::Update(int32_t mode) {
    GameRoot* root = m_host != nullptr ? m_host->GetRoot() : nullptr;
    if (root == nullptr) {
        return;
    }
    if (root->userTaskSystem != nullptr) {
        root->userTaskSystem->Run();
    }
    if (root->rootHelper != nullptr && root->rootHelper->GetTool() != nullptr) {
        root->rootHelper->GetTool()->Update();
    }
    root->Update();
}

void GameLayer::Terminate() {
    GameRoot* root = m_host != nullptr ? m_host->GetRoot() : nullptr;
    if (root != nullptr) {
        root->DestroyManagers();
        root->Finalize();
    }
    delete m_host;
    m_host = nullptr;
    delete g_registries;
    g_registries = nullptr;
}

int32_t GameLayer::FilterMessage(const Platform::Window::Message* message) {
    return m_host != nullptr ? m_host->FilterMessage(message) : 0;
}

int32_t GameLayer::WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                 int64_t lParam) {
    return m_host != nullptr ? m_host->OnWindowMessage(window, message, wParam, lParam) : 0;
}

} // namespace Vantor::Velk
