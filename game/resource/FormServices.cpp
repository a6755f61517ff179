#include "game/resource/FormServices.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/form/FormPlayer.h"

namespace Vantor::Velk {

FormDrawList::FormDrawList() {
    InstanceSlot<FormDrawList>::SetInstance(this);
}

FormDrawList::~FormDrawList() {
    InstanceSlot<FormDrawList>::ClearInstance(this);
}

FormDrawList* FormDrawList::GetInstance() {
    return InstanceSlot<FormDrawList>::GetInstance();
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

FormResourceService::FormResourceService() {
    InstanceSlot<FormResourceService>::SetInstance(this);
}

FormResourceService::~FormResourceService() {
    InstanceSlot<FormResourceService>::ClearInstance(this);
}

FormResourceService* FormResourceService::GetInstance() {
    return InstanceSlot<FormResourceService>::GetInstance();
}

FormTrackService::FormTrackService() {
    InstanceSlot<FormTrackService>::SetInstance(this);
}

FormTrackService::~FormTrackService() {
    InstanceSlot<FormTrackService>::ClearInstance(this);
}

FormTrackService* FormTrackService::GetInstance() {
    return InstanceSlot<FormTrackService>::GetInstance();
}

FormFlagHandlerService::FormFlagHandlerService() {
    InstanceSlot<FormFlagHandlerService>::SetInstance(this);
}

FormFlagHandlerService::~FormFlagHandlerService() {
    InstanceSlot<FormFlagHandlerService>::ClearInstance(this);
}

FormFlagHandlerService* FormFlagHandlerService::GetInstance() {
    return InstanceSlot<FormFlagHandlerService>::GetInstance();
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
