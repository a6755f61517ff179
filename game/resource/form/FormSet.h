#pragma once
// The state of a form player: its groups of loaded forms, the bindings handed to every form, the
// frame, length, speed and loop of the current group, the playback flags and the screen fade.
// Forms are requested through a form loader that tests replace with a recording double.
// Main thread only.

#include "game/resource/FormBinding.h"
#include "game/resource/layout/FrameTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class FormInstance;
class FormResource;

// How form files are fetched: Exists answers 1 when a form file is there, Request starts loading a
// file into a resource, Poll answers 1 once it has arrived (ResourcePath::OpenForm,
// XmlResource::RequestLoad and XmlResource::PollLoad in the game).
class FormLoader {
public:
    virtual ~FormLoader() = default;
    virtual int32_t Exists(const std::string& path);
    virtual int32_t Request(FormResource& resource, const std::string& path);
    virtual int32_t Poll(FormResource& resource);
};

class FormSet {
public:
    struct Entry {
        Entry();
        Entry(Entry&&) noexcept;
        Entry& operator=(Entry&&) noexcept;
        ~Entry();

        std::shared_ptr<FormResource> resource;
        std::unique_ptr<FormInstance> instance;
        std::string label;
        int32_t visible = 1;
        int32_t ready = 0;
        float frame = 0.0f;
        float length = 0.0f;
    };
    using Group = std::vector<Entry>;

    FormSet();
    FormSet(const FormSet&) = delete;
    FormSet& operator=(const FormSet&) = delete;
    virtual ~FormSet();

    // Loads the file into the group unless a form of that group already has it as its label (0).
    // An empty file name adds nothing (1). A negative group or one past the last starts a new group
    // at the end. outLabel receives the added entry's label. 1 when added.
    int32_t AddForm(std::string& outLabel, const std::string& fileName, int32_t group);
    // Deletes the form and closes the gap.
    void RemoveForm(int32_t group, int32_t form);
    // Index of the form with the label in the group; -1 for an empty or absent label.
    int32_t FindForm(const std::string& label, int32_t group) const;
    // Every form's length is its longest line's end; the current group's length its longest form's.
    void ComputeLengths();

    // The group (null outside the stored groups) and the current group.
    Group* GetGroup(int32_t group);
    const Group* GetGroup(int32_t group) const;
    Group* CurrentGroup() { return GetGroup(currentGroup); }
    const Group* CurrentGroup() const { return GetGroup(currentGroup); }

    // The loader all form sets use; null restores the game's (XmlResource requests).
    static void SetLoader(FormLoader* loader);
    static FormLoader& GetLoader();

    std::vector<Group> groups;
    FormBindingSet bindings;
    float frame = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    float loopStart = -1.0f;
    float loopEnd = -1.0f;
    int32_t previousGroup = -1;
    int32_t currentGroup = 0;
    int32_t requestedGroup = -1;
    int32_t ready = 0;
    int32_t finished = 0;
    int32_t looped = 0;
    int32_t stopped = 0;
    // Fade: kind 1 uncovers the screen from full cover, other kinds cover it up to the colour's alpha.
    int32_t fadeKind = 0;
    float fadeCounter = 0.0f;
    float fadeLength = 0.0f;
    int32_t fadeActive = 0;
    std::array<float, 4> fadeColor{};
    int32_t restartSync = 0;
};

} // namespace Vantor::Velk
