#include "game/spine/GameHost.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/SoundKit.h"
#include "game/resource/SoundManager.h"
#include "game/resource/WindowMessageListeners.h"
#include "game/spine/GameRoot.h"

namespace Vantor::Velk {

namespace {

void AddHostListener(WindowMessageListeners::Listener listener, void* context) {
    if (GameHost* host = GameHost::GetInstance()) {
        host->AddListener(listener, context);
    }
}

void RemoveHostListener(WindowMessageListeners::Listener listener, void* context) {
    if (GameHost* host = GameHost::GetInstance()) {
        host->RemoveListener(listener, context);
    }
}

const WindowMessageListeners::Hooks kHostListenerHooks{&AddHostListener, &RemoveHostListener};

} // namespace

GameHost::GameHost() : m_root(std::make_unique<GameRoot>()) {
    InstanceSlot<GameHost>::SetInstance(this);
    WindowMessageListeners::Install(&kHostListenerHooks);
}

GameHost::~GameHost() {
    m_root.reset();
    m_listeners.clear();
    if (InstanceSlot<GameHost>::GetInstance() == this) {
        InstanceSlot<GameHost>::ClearInstance(this);
        WindowMessageListeners::Install(nullptr);
    }
}

GameHost* GameHost::GetInstance() {
    return InstanceSlot<GameHost>::GetInstance();
}

int32_t GameHost::FilterMessage(const Platform::Window::Message* message) {
    return 0;
}

int32_t GameHost::OnWindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                  int64_t lParam) {
    // A listener may add or remove pairs while it runs (a text field destroyed by a key press):
    // after each call the walk goes on from the next pair still in the set.
    auto next = m_listeners.begin();
    while (next != m_listeners.end()) {
        const std::pair<WindowListener, void*> pair = *next;
        pair.first(message, wParam, lParam, pair.second);
        next = m_listeners.upper_bound(pair);
    }
    SoundManager* sound = SoundManager::GetInstance();
    if (message == kWmActivate && sound != nullptr) {
        const uint32_t low = static_cast<uint32_t>(wParam & 0xFFFFu);
        const uint32_t high = static_cast<uint32_t>((wParam >> 16) & 0xFFFFu);
        if (low == 0 || high != 0) {
            sound->SetMuted(true);
            for (int32_t sheet = kFirstSeSheet; sheet <= kLastSeSheet; ++sheet) {
                SetSheetVolume(sheet, 0.0f);
            }
        } else {
            sound->SetMuted(false);
            const float seVolume = sound->GetSeVolume();
            for (int32_t sheet = kFirstSeSheet; sheet <= kLastSeSheet; ++sheet) {
                SetSheetVolume(sheet, seVolume);
            }
        }
        // The stored music volume again: 0 on the music sheets while muted or ducked.
        sound->SetBgmVolume(sound->GetBgmVolume());
    }
    return 0;
}

void GameHost::AddListener(WindowListener listener, void* context) {
    if (listener != nullptr) {
        m_listeners.emplace(listener, context);
    }
}

void GameHost::RemoveListener(WindowListener listener, void* context) {
    m_listeners.erase({listener, context});
}

} // namespace Vantor::Velk
