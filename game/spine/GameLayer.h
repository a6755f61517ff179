#pragma once
// The innermost layer of the chain: the game. Configure writes the game's defaults into the
// configuration tree and prepares the per-user profile folder; Initialize makes the GameHost (and
// with it the GameRoot) and runs the root's two start-up halves; Update runs the start-up task
// system and the root once per frame; Terminate tears the root down. Window messages go to the
// host. Main thread only.

#include "engine/core/Layer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {
class ModelInstanceRegistries;
}

namespace Vantor::Velk {

class GameHost;

// Build settings: the product title and the relative folder of the per-user save data.
constexpr const char* kProductTitle = "Velk";
constexpr const char* kSaveFolder = "Vantor\\Velk\\Saved\\SaveGames";
constexpr const char* kWindowClassName = "KVRN";

// The process-wide model instance registries held by the game layer (null outside
// Initialize..Terminate).
ModelInstanceRegistries* GetModelInstanceRegistries();

// "System/Profile/Path" for an account id: kSaveFolder + "\\" + id + "\\config.ini".
std::string ProfilePathFor(uint32_t accountId);

class GameLayer : public Layer {
public:
    // next is the host slot: it must be null (the game layer is the end of the chain).
    explicit GameLayer(Layer* next = nullptr);
    // Deletes the host (when Terminate has not already).
    ~GameLayer() override;

    // Game defaults and the per-user profile folder; returns 0.
    int32_t Configure(Profile* const* profile) override;
    // Registries, random seed, active pad 0, host and root; the root's start-up halves. Returns -1
    // when the model registries could not be allocated, the root's failure code (-7: a required
    // file could not be opened) when start-up failed, else 0.
    int32_t Initialize() override;
    void Update(int32_t mode) override;
    void Terminate() override;
    int32_t FilterMessage(const Platform::Window::Message* message) override;
    int32_t WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                          int64_t lParam) override;

    GameHost* GetHost() const { return m_host; }

private:
    GameHost* m_host = nullptr; // owned
};

} // namespace Vantor::Velk
