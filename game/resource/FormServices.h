#pragma once
// The form services the game root creates and deletes: the draw list of forms, the form resource
// service, the form track service and the form flag handler service with its table of named flag
// handlers. Each is one instance (GetInstance) while it exists. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {

class FormDrawList {
public:
    FormDrawList();
    ~FormDrawList();
    FormDrawList(const FormDrawList&) = delete;
    FormDrawList& operator=(const FormDrawList&) = delete;
    static FormDrawList* GetInstance();

    // Adds a form (by id) to this frame's draw list; Clear empties it.
    void Add(int32_t formId) { m_forms.push_back(formId); }
    void Clear() { m_forms.clear(); }
    size_t Count() const { return m_forms.size(); }

private:
    std::vector<int32_t> m_forms;
};

class FormResourceService {
public:
    FormResourceService();
    ~FormResourceService();
    FormResourceService(const FormResourceService&) = delete;
    FormResourceService& operator=(const FormResourceService&) = delete;
    static FormResourceService* GetInstance();
};

class FormTrackService {
public:
    FormTrackService();
    ~FormTrackService();
    FormTrackService(const FormTrackService&) = delete;
    FormTrackService& operator=(const FormTrackService&) = delete;
    static FormTrackService* GetInstance();
};

class FormFlagHandlerService {
public:
    using Handler = std::function<void(int32_t value)>;

    FormFlagHandlerService();
    ~FormFlagHandlerService();
    FormFlagHandlerService(const FormFlagHandlerService&) = delete;
    FormFlagHandlerService& operator=(const FormFlagHandlerService&) = delete;
    static FormFlagHandlerService* GetInstance();

    // Adds (or replaces) the handler of a flag name.
    void Register(const std::string& name, Handler handler);
    // Calls the handler of the name; false when none is registered.
    bool Raise(const std::string& name, int32_t value) const;
    bool IsBuilt() const { return m_built; }
    void MarkBuilt() { m_built = true; }
    size_t Count() const { return m_handlers.size(); }

private:
    std::map<std::string, Handler> m_handlers;
    bool m_built = false;
};

// Builds the table of named flag handlers once (in the FormFlagHandlerService instance; nothing
// without one or when it is built already).
void RegisterFormFlagHandlers();

} // namespace Vantor::Velk
