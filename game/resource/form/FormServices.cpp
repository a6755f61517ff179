#include "game/resource/form/FormServices.h"

#include "game/resource/form/FormPlayer.h"

namespace Vantor::Velk {

namespace {
FormDrawList* g_formDrawList = nullptr;
}

FormDrawList::FormDrawList() {
    g_formDrawList = this;
}

FormDrawList::~FormDrawList() {
    if (g_formDrawList == this) {
        g_formDrawList = nullptr;
    }
}

FormDrawList* FormDrawList::GetInstance() {
    return g_formDrawList;
}

void FormDrawList::Add(int32_t pass, int32_t formId) {
    if (pass >= 0 && pass < kPassCount) {
        m_passes[static_cast<size_t>(pass)].push_back(formId);
    }
}

void FormDrawList::AddOwnedPlayer(std::unique_ptr<FormPlayer> player) {
    if (player) {
        m_players.push_back(std::move(player));
    }
}

void FormDrawList::Clear() {
    m_players.clear();
    for (std::vector<int32_t>& pass : m_passes) {
        pass.clear();
    }
    if (resetSceneCamera) {
        resetSceneCamera = false;
        ++sceneCameraResets;
    }
}

size_t FormDrawList::CountPass(int32_t pass) const {
    return pass >= 0 && pass < kPassCount ? m_passes[static_cast<size_t>(pass)].size() : 0;
}

namespace {
FormResourceService* g_formResourceService = nullptr;
}

FormResourceService::FormResourceService() {
    g_formResourceService = this;
}

FormResourceService::~FormResourceService() {
    if (g_formResourceService == this) {
        g_formResourceService = nullptr;
    }
}

FormResourceService* FormResourceService::GetInstance() {
    return g_formResourceService;
}

namespace {
FormTrackService* g_formTrackService = nullptr;
}

FormTrackService::FormTrackService() {
    g_formTrackService = this;
}

FormTrackService::~FormTrackService() {
    if (g_formTrackService == this) {
        g_formTrackService = nullptr;
    }
}

FormTrackService* FormTrackService::GetInstance() {
    return g_formTrackService;
}

namespace {
FormFlagHandlerService* g_formFlagHandlerService = nullptr;
}

FormFlagHandlerService::FormFlagHandlerService() {
    g_formFlagHandlerService = this;
}

FormFlagHandlerService::~FormFlagHandlerService() {
    if (g_formFlagHandlerService == this) {
        g_formFlagHandlerService = nullptr;
    }
}

FormFlagHandlerService* FormFlagHandlerService::GetInstance() {
    return g_formFlagHandlerService;
}

void FormFlagHandlerService::Register(const std::string& name, Handler handler) {
    m_handlers[name] = std::move(handler);
}

bool FormFlagHandlerService::Raise(const std::string& name, int32_t value) const {
    auto found = m_handlers.find(name);
    if (found == m_handlers.end() || !found->second) {
        return false;
    }
    found->second(value);
    return true;
}

void RegisterFormFlagHandlers() {
    FormFlagHandlerService* service = FormFlagHandlerService::GetInstance();
    if (service == nullptr || service->IsBuilt()) {
        return;
    }
    // The forms raise no named flag that needs a handler of the game yet; the table is built empty.
    service->MarkBuilt();
}

} // namespace Vantor::Velk
