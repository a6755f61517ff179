#pragma once
// The form services the game root creates and deletes: the draw list of forms, the form resource
// service, the form track service and the form flag handler service with its table of named flag
// handlers. Each is one instance (GetInstance) while it exists. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class FormPlayer;

class FormDrawList {
public:
    FormDrawList();
    ~FormDrawList();
    FormDrawList(const FormDrawList&) = delete;
    FormDrawList& operator=(const FormDrawList&) = delete;
    static FormDrawList* GetInstance();

    static constexpr int32_t kPassCount = 2;

    // Adds a form (by id) to a draw pass's list (pass 0 for the one-argument form; passes outside
    // 0-1 are ignored).
    void Add(int32_t formId) { Add(0, formId); }
    void Add(int32_t pass, int32_t formId);
    // Takes ownership of a form player drawn through the list until the next Clear.
    void AddOwnedPlayer(std::unique_ptr<FormPlayer> player);
    // Deletes the owned form players, empties the pass lists and, when the scene camera reset is
    // flagged, resets the scene camera and clears the flag.
    void Clear();
    size_t Count() const { return m_passes[0].size() + m_passes[1].size(); }
    size_t CountPass(int32_t pass) const;
    size_t OwnedPlayerCount() const { return m_players.size(); }

    // Set by whoever moved the scene camera for the listed forms; Clear then resets the camera.
    bool resetSceneCamera = false;
    // How many times Clear reset the scene camera.
    int32_t sceneCameraResets = 0;

private:
    std::array<std::vector<int32_t>, kPassCount> m_passes;
    std::vector<std::unique_ptr<FormPlayer>> m_players;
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
