#pragma once
// The flag handler registry of scene forms: handler name -> shared handler object, matched exactly,
// with the dispatch operations Flag line tracks use, and the merge store that "merge_save" keys
// fill. Both are owned by the form flag handler service; the free functions do nothing (dispatch
// answers -1) while it does not exist. Main thread only.

#include "game/resource/layout/FrameTime.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class FlagInfo;
class FormFlagHandler;

class FormFlagRegistry {
public:
    FormFlagRegistry();
    ~FormFlagRegistry();
    FormFlagRegistry(const FormFlagRegistry&) = delete;
    FormFlagRegistry& operator=(const FormFlagRegistry&) = delete;

    // The registry of the form flag handler service, or null.
    static FormFlagRegistry* GetInstance();

    // Inserts or replaces the entry of the name.
    void Set(const std::string& name, std::shared_ptr<FormFlagHandler> handler);
    // The handler of the name; null when none is registered or its entry is empty.
    FormFlagHandler* Find(const std::string& name) const;
    // Finalize (0) of every handler, then every entry released.
    void Clear();
    size_t Count() const { return m_handlers.size(); }
    // The handler's merge key of the info's type; empty without a handler.
    std::string GetMergeKey(const FlagInfo& info) const;

private:
    std::map<std::string, std::shared_ptr<FormFlagHandler>> m_handlers;
};

// The motion objects "merge_save" keys keep alive, in two generations. Nothing looks them up.
class FormMergeStore {
public:
    using Map = std::unordered_map<std::string, std::shared_ptr<void>>;

    // The store of the form flag handler service, or null.
    static FormMergeStore* GetInstance();

    // Rotates first when the current map is empty and the previous one is not; then stores the
    // reference under a non-empty key in the current map (replacing an older one).
    void Put(const std::string& key, std::shared_ptr<void> reference);
    // Releases the previous generation and makes the current one the previous.
    void Rotate();
    const Map& Current() const { return m_current; }
    const Map& Previous() const { return m_previous; }

private:
    Map m_current;
    Map m_previous;
};

// Each looks up the info's type: -1 (nothing done) without a handler of that name, else 0 after
// calling the handler with the info's parameters.
int32_t DispatchBind(const FlagInfo& info);
int32_t DispatchFire(const FlagInfo& info);
int32_t DispatchUpdate(const FlagInfo& info, FrameTime frame);
int32_t DispatchDraw(Kestra::EmDrawContext& context, const FlagInfo& info);
int32_t DispatchUnbind(const FlagInfo& info);

// The handler names in the order RegisterFormFlagHandlers registers them.
const std::array<const char*, 11>& FormFlagHandlerNames();
// Clears the merge store, then for each row of the handler table in order inserts (or replaces) the
// registry entry of that name with a new handler and calls its Initialize (0). Nothing without the
// form flag handler service.
void RegisterFormFlagHandlers();
// Finalize (0) and release of every handler, an empty registry, then both merge generations
// released. Nothing without the service.
void ClearFormFlagHandlers();

} // namespace Vantor::Velk
