#pragma once
// The form services the game root creates and deletes: the draw list of forms, the form resource
// service, the form track service (owner of the global stop frame and display flags) and the form
// flag handler service (owner of the flag handler registry and the merge store). Each is one
// instance (GetInstance) while it exists. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class FormPlayer;
class FormStopFrame;
struct FormGlobalFlags;
class FormFlagRegistry;
class FormMergeStore;

// Owns form players that scenes hand over and draws chosen ones at two fixed points of the battle
// frame, per view, so that a scene's last frame keeps drawing while the next scene starts.
class FormDrawList {
public:
    // Lists 0-2 belong to the first pass (view 0, view 1, both views), 3-5 to the second; 6-8 are
    // only emptied.
    static constexpr int32_t kListCount = 9;
    static constexpr int32_t kDrawAction = 0;

    struct PassList {
        std::vector<int32_t> indices;
        int32_t action = kDrawAction;
    };

    FormDrawList();
    ~FormDrawList();
    FormDrawList(const FormDrawList&) = delete;
    FormDrawList& operator=(const FormDrawList&) = delete;
    static FormDrawList* GetInstance();

    // Deletes every owned player and empties the player vector and all pass lists; with the reset
    // byte set, resets the stage forms through the installed hook (when one is) and clears the byte.
    void Clear();
    // Optionally Clear, then appends the players (null ones are skipped); the list owns them.
    void Adopt(std::vector<std::unique_ptr<FormPlayer>> players, bool clearFirst);
    // View 0, 1 or 2 replaces list 0/1/2 (first pass) or 3/4/5 (second pass) and sets its action to
    // draw; other views are ignored.
    void SetFirstPassList(const std::vector<int32_t>& indices, int32_t view);
    void SetPassList(const std::vector<int32_t>& indices, int32_t view);
    // The list of the context's view (0 or 1), then the both-views list; another view draws nothing.
    void DrawFirstPass(Kestra::EmDrawContext& context);
    void DrawSecondPass(Kestra::EmDrawContext& context);
    // Draws a copy of the list: FormPlayer::Draw of each index below the player count, in order.
    void DrawPass(Kestra::EmDrawContext& context, const std::vector<int32_t>& indices, int32_t action);

    size_t PlayerCount() const { return m_players.size(); }
    FormPlayer* GetPlayer(size_t index) const { return index < m_players.size() ? m_players[index].get() : nullptr; }
    const PassList& GetList(int32_t list) const { return m_lists[static_cast<size_t>(list)]; }

    // How the stage forms are reset on Clear: installed by the battle while a battle exists.
    static void SetStageReset(std::function<void()> reset);

    // Set by whoever changed the stage forms for the listed players; Clear resets them once.
    uint8_t resetStageOnClear = 0;

private:
    void SetList(int32_t list, const std::vector<int32_t>& indices);

    std::vector<std::unique_ptr<FormPlayer>> m_players;
    std::array<PassList, kListCount> m_lists;
};

class FormResourceService {
public:
    FormResourceService();
    ~FormResourceService();
    FormResourceService(const FormResourceService&) = delete;
    FormResourceService& operator=(const FormResourceService&) = delete;
    static FormResourceService* GetInstance();
};

// Owns the global stop frame and display flags of form playback.
class FormTrackService {
public:
    FormTrackService();
    ~FormTrackService();
    FormTrackService(const FormTrackService&) = delete;
    FormTrackService& operator=(const FormTrackService&) = delete;
    static FormTrackService* GetInstance();

    FormStopFrame& GetStopFrame() { return *m_stopFrame; }
    FormGlobalFlags& GetGlobalFlags() { return *m_flags; }

private:
    std::unique_ptr<FormStopFrame> m_stopFrame;
    std::unique_ptr<FormGlobalFlags> m_flags;
};

// Owns the flag handler registry and the merge store.
class FormFlagHandlerService {
public:
    FormFlagHandlerService();
    ~FormFlagHandlerService();
    FormFlagHandlerService(const FormFlagHandlerService&) = delete;
    FormFlagHandlerService& operator=(const FormFlagHandlerService&) = delete;
    static FormFlagHandlerService* GetInstance();

    FormFlagRegistry& GetRegistry() { return *m_registry; }
    FormMergeStore& GetMergeStore() { return *m_mergeStore; }

private:
    std::unique_ptr<FormFlagRegistry> m_registry;
    std::unique_ptr<FormMergeStore> m_mergeStore;
};

} // namespace Vantor::Velk
