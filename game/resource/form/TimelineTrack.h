#pragma once
// Base of the objects that play one line of a form. The base holds what every track shares: the
// bindings, the line's label, index and key count, the current frame and key, and a cache of the
// line's local time; it answers the operations below with nothing or a zero value, and the track
// classes of the line types override what they support. Main thread only.

#include "game/resource/layout/FrameTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor {
struct Matrix44;
} // namespace Vantor
namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class FormBindingSet;
class FormInstance;
class FormResource;
class FormSet;
class TimelineLine;

// Where a form is placed: every track receives it with each update and draw.
struct FormPlacement {
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<int32_t, 3> playMode{};
};

// A camera carried over a group switch (what a ManualCamera line hands to the line of the same name
// in the new group).
struct FormCameraState {
    std::array<float, 4> position{0.0f, 0.0f, -1.0f, 1.0f};
    std::array<float, 4> lookAt{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> up{0.0f, 1.0f, 0.0f, 1.0f};
    float roll = 0.0f;
    float fieldOfView = 27.0f;
    float nearClip = 0.1f;
    float farClip = 10000.0f;
    int32_t flag = 0;
};

// A character's motion carried over a group switch (Animation lines): its model, motion slot and
// frame, a line type code (26 none) and the transform (rotation in degrees).
struct FormMotionState {
    std::shared_ptr<void> model;
    int32_t slot = -1;
    FrameTime frame;
    int32_t lineType = 26;
    std::array<float, 4> translation{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 4> scale{1.0f, 1.0f, 1.0f, 1.0f};
};

// What a "merge_save" Flag key saves of an Animation line: the motions of the line's motion player
// (null while it has none) and the index of the key whose motion is taken.
struct FormMergeRecord {
    const std::vector<std::shared_ptr<void>>* motions = nullptr;
    int32_t keyIndex = -1;
};

class TimelineTrack {
public:
    TimelineTrack();
    TimelineTrack(const TimelineTrack&) = delete;
    TimelineTrack& operator=(const TimelineTrack&) = delete;
    virtual ~TimelineTrack();

    // Called once after the form's tracks are built, with the track's line index. The base takes
    // the line's name as its label and answers 1.
    virtual int32_t Bind(int32_t index, const std::shared_ptr<FormResource>& resource);
    // Called before the track is deleted; nothing in the base.
    virtual void Unbind(const std::shared_ptr<FormResource>& resource);
    // 0 while the track's own resources are loading; the base answers soFar.
    virtual int32_t IsReady(int32_t index, int32_t soFar);
    // Back to the start state; nothing in the base.
    virtual void Reset(int32_t index);
    // Told the form resource that is current after a group switch; nothing in the base.
    virtual void Rebind(int32_t index, const std::shared_ptr<FormResource>& resource);
    // Drops what was carried over from the previous group; nothing in the base.
    virtual void ClearCarriedState();
    // Stops what the track started (sounds); nothing in the base.
    virtual void Stop();
    // The base stores the frame, then evaluates the keys at it (Evaluate).
    virtual void Update(const FormResource* resource, FrameTime frame, const FormPlacement& placement);
    // Evaluates the keys at the frame; nothing in the base.
    virtual void Evaluate(const FormResource* resource, FrameTime frame, const FormPlacement& placement);
    // Draws the track's content; nothing in the base.
    virtual void Draw(Kestra::EmDrawContext& context, const FormResource* resource, const FormPlacement& placement);
    // The track's value at its current frame; a zero frame in the base.
    virtual void GetValue(FrameTime& out, int32_t index, const FormResource* resource, int32_t subIndex);
    // The camera pair (manual camera lines): writes the track's camera into out / takes a carried
    // camera. 1 when done; 0 in the base.
    virtual int32_t SaveCameraState(FormCameraState& out, const FormInstance* entry, int32_t group);
    virtual int32_t LoadCameraState(const FormCameraState& state);
    // The motion pair (animation lines), as the camera pair.
    virtual int32_t SaveMotionState(FormMotionState& out, const FormResource* resource);
    virtual int32_t LoadMotionState(const FormMotionState& state);
    // The controls of animation lines; nothing in the base.
    virtual void UseCarriedTransform(int32_t flag);
    virtual void SetAlternateDraw(int32_t flag);
    virtual void SetDrawOption(int32_t flag);
    virtual void SetColor(uint8_t red, uint8_t green, uint8_t blue);
    virtual void SetAlpha(uint8_t alpha);
    virtual void SetDefaultColor(uint32_t rgba);
    virtual void SetPart(const std::string& part, const std::string& variant);
    // Writes the world matrix of the named node for key into matrix when the track knows it;
    // leaves matrix alone in the base.
    virtual void GetAttachMatrix(Matrix44& matrix, int32_t key, int32_t subKey, const std::string& name);
    // Signals the track to resynchronise its restart; nothing in the base.
    virtual void EnableRestartSync();
    // The hook of a group's first track when the group starts; nothing in the base.
    virtual void StartGroup(int32_t value, FormSet* set, int32_t group);

    // The label of a line index: the line's name when the resource has timeline data and the index
    // is inside its line list (the label is left alone otherwise). 1.
    int32_t BindLabel(int32_t index, const FormResource* resource);
    // The label (empty outside the line list), the line index and the line's key count (-1 when no
    // line has the label).
    void BindLine(int32_t index, const FormResource* resource);

    // Refreshes the current key for the stored frame: unchanged (0) while the frame lies in it
    // (key start <= frame <= key end - 1); otherwise the first key of the line that covers the frame
    // becomes current (1), or none (-1, answer 0).
    int32_t FindCurrentKey(const FormResource& resource);
    // The same on the track's line already found (null: no line).
    int32_t FindCurrentKey(const TimelineLine* line);
    // The local time of a line at a frame: 0 below frame 1; restarting at the frame number itself
    // at every key boundary of the line, and advancing from there per frame by the speed line's
    // Speed where it has a key, by 1 elsewhere inside a key and by 0 where the line has no key.
    // Computed once per whole frame number and kept (the cache is never cleared).
    float ComputeLocalTime(const FormResource& resource, const std::string& line, const std::string& speedLine,
                           FrameTime frame);

    // Copies of the form's values, taken when the track is created.
    void SetBindings(const FormBindingSet& bindings);
    const FormBindingSet* GetBindings() const { return m_bindings.get(); }
    // The form instance whose track list holds the track (null for a track made on its own).
    void SetOwner(const FormInstance* owner) { m_owner = owner; }
    const FormInstance* GetOwner() const { return m_owner; }
    FrameTime GetFrame() const { return m_frame; }
    const std::string& GetLabel() const { return label; }
    const std::unordered_map<int32_t, float>& GetLocalTimeCache() const { return m_localTimes; }

    int32_t modelFlag = 1;
    int32_t modelVariant = 0;
    std::string label;
    int32_t prepared = 0;
    int32_t lineIndex = 0;
    // Keys of the line; -1 when the line is absent.
    int32_t keyCount = 0;
    int32_t currentKey = -1;
    FrameTime keyStart;
    FrameTime keyEnd;
    // 1: the animation track places its character by the transform carried over a group switch.
    int32_t useCarriedTransform = 0;
    // The two switches of the track's data (the avatar switch and the second one).
    int32_t avatarSwitch = 0;
    int32_t trackSwitch = 0;

protected:
    // True while the stored frame lies in the current key.
    bool HoldsCurrentKey() const;

    FrameTime m_frame;

private:
    std::shared_ptr<FormBindingSet> m_bindings;
    const FormInstance* m_owner = nullptr;
    std::unordered_map<int32_t, float> m_localTimes;
};

// The track of the line types without behaviour of their own (camera options, movie, speed, line
// speed, group): its label only. Their keys are read by other tracks and by scenes.
class PlainTrack : public TimelineTrack {
public:
    int32_t IsReady(int32_t /*index*/, int32_t /*soFar*/) override { return 1; }
};

// The track of Sprite lines: binds without taking a label; nothing else.
class SpriteTrack : public TimelineTrack {
public:
    int32_t Bind(int32_t /*index*/, const std::shared_ptr<FormResource>& /*resource*/) override { return 1; }
    int32_t IsReady(int32_t /*index*/, int32_t /*soFar*/) override { return 1; }
};

} // namespace Vantor::Velk
