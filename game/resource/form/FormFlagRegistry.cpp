#include "game/resource/form/FormFlagRegistry.h"

#include "game/resource/form/FormFlagHandlers.h"
#include "game/resource/form/FormServices.h"
#include "game/resource/timeline/ControlInfo.h"

#include "game/resource/FormBinding.h"

namespace Vantor::Velk {

namespace {

constexpr std::array<const char*, 11> kHandlerNames = {
    "camera_filp_invalid", "damage_add", "demo_control", "demo_setting",  "merge_load",       "merge_save",
    "stop_frame",          "change_bgm", "chara_aura",   "chara_setting", "chara_hero_switch"};

FormFlagHandler* HandlerOf(const FlagInfo& info) {
    FormFlagRegistry* registry = FormFlagRegistry::GetInstance();
    return registry != nullptr ? registry->Find(info.Type) : nullptr;
}

} // namespace

FormFlagRegistry::FormFlagRegistry() = default;
FormFlagRegistry::~FormFlagRegistry() = default;

FormFlagRegistry* FormFlagRegistry::GetInstance() {
    FormFlagHandlerService* service = FormFlagHandlerService::GetInstance();
    return service != nullptr ? &service->GetRegistry() : nullptr;
}

void FormFlagRegistry::Set(const std::string& name, std::shared_ptr<FormFlagHandler> handler) {
    m_handlers[name] = std::move(handler);
}

FormFlagHandler* FormFlagRegistry::Find(const std::string& name) const {
    const auto found = m_handlers.find(name);
    return found != m_handlers.end() ? found->second.get() : nullptr;
}

void FormFlagRegistry::Clear() {
    for (auto& [name, handler] : m_handlers) {
        if (handler) {
            handler->Finalize(0);
        }
        handler.reset();
    }
    m_handlers.clear();
}

std::string FormFlagRegistry::GetMergeKey(const FlagInfo& info) const {
    FormFlagHandler* handler = Find(info.Type);
    return handler != nullptr ? handler->GetMergeKey(info) : std::string();
}

FormMergeStore* FormMergeStore::GetInstance() {
    FormFlagHandlerService* service = FormFlagHandlerService::GetInstance();
    return service != nullptr ? &service->GetMergeStore() : nullptr;
}

void FormMergeStore::Put(const std::string& key, std::shared_ptr<void> reference) {
    if (m_current.empty() && !m_previous.empty()) {
        Rotate();
    }
    if (!key.empty()) {
        m_current[key] = std::move(reference);
    }
}

void FormMergeStore::Rotate() {
    m_previous.clear();
    std::swap(m_previous, m_current);
}

int32_t DispatchBind(const FlagInfo& info) {
    FormFlagHandler* handler = HandlerOf(info);
    if (handler == nullptr) {
        return -1;
    }
    handler->OnBind(info.Params);
    return 0;
}

int32_t DispatchFire(const FlagInfo& info) {
    FormFlagHandler* handler = HandlerOf(info);
    if (handler == nullptr) {
        return -1;
    }
    handler->Fire(info.Params);
    return 0;
}

int32_t DispatchUpdate(const FlagInfo& info, FrameTime frame) {
    FormFlagHandler* handler = HandlerOf(info);
    if (handler == nullptr) {
        return -1;
    }
    handler->Update(info.Params, frame);
    return 0;
}

int32_t DispatchDraw(Kestra::EmDrawContext& context, const FlagInfo& info) {
    FormFlagHandler* handler = HandlerOf(info);
    if (handler == nullptr) {
        return -1;
    }
    handler->OnDraw(context, info.Params);
    return 0;
}

int32_t DispatchUnbind(const FlagInfo& info) {
    FormFlagHandler* handler = HandlerOf(info);
    if (handler == nullptr) {
        return -1;
    }
    handler->OnUnbind(info.Params);
    return 0;
}

const std::array<const char*, 11>& FormFlagHandlerNames() {
    return kHandlerNames;
}

void RegisterFormFlagHandlers() {
    FormFlagHandlerService* service = FormFlagHandlerService::GetInstance();
    if (service == nullptr) {
        return;
    }
    service->GetMergeStore().Rotate();
    service->GetMergeStore().Rotate();
    // A new table per call, so that registering again after a clear gives working handlers.
    for (const char* name : kHandlerNames) {
        std::shared_ptr<FormFlagHandler> handler = MakeFormFlagHandler(name);
        service->GetRegistry().Set(name, handler);
        if (handler) {
            handler->Initialize(0);
        }
    }
}

void ClearFormFlagHandlers() {
    FormFlagHandlerService* service = FormFlagHandlerService::GetInstance();
    if (service == nullptr) {
        return;
    }
    service->GetRegistry().Clear();
    service->GetMergeStore().Rotate();
    service->GetMergeStore().Rotate();
}

} // namespace Vantor::Velk
