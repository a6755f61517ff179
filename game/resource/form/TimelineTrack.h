#pragma once
// Base of the objects that play one line of a form. The base answers the queries below with
// nothing or a zero value; the track classes of the line types override what they support.
// Main thread only.

#include "game/resource/layout/FrameTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {
struct Matrix44;
} // namespace Vantor
namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class FormBindingSet;
class FormResource;
class FormSet;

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

class FormInstance;

class TimelineTrack {
public:
    TimelineTrack() = default;
    TimelineTrack(const TimelineTrack&) = delete;
    TimelineTrack& operator=(const TimelineTrack&) = delete;
    virtual ~TimelineTrack();

    // Called once after the form's tracks are built, with the track's line index; nothing in the base.
    virtual void Bind(int32_t index, const std::shared_ptr<FormResource>& resource);
    // Called before the track is deleted; nothing in the base.
    virtual void Unbind(const std::shared_ptr<FormResource>& resource);
    // 0 while the track's own resources are loading; the base answers soFar.
    virtual int32_t IsReady(int32_t index, int32_t soFar);
    // Back to the start state; nothing in the base.
    virtual void Reset(int32_t index);
    // Told the form resource that is current after a group switch; nothing in the base.
    virtual void Rebind(int32_t index, const std::shared_ptr<FormResource>& resource);
    // Evaluates the keys at the frame: the base only stores the frame.
    virtual void Update(const FormResource* resource, FrameTime frame, const FormPlacement& placement);
    // Draws the track's content; nothing in the base.
    virtual void Draw(Kestra::EmDrawContext& context, const FormResource* resource, const FormPlacement& placement);
    // The hook of a group's first track when the group starts; nothing in the base.
    virtual void StartGroup(int32_t value, FormSet* set, int32_t group);
    virtual void SetAlpha(uint8_t alpha);
    // Selects the variant of a model part; nothing in the base.
    virtual void SetPart(const std::string& part, const std::string& variant);

    // The track's value at its current frame; a zero frame in the base.
    virtual void GetValue(FrameTime& out, int32_t index, const FormResource* resource, int32_t subIndex);
    // Sets the track's colour from three 8-bit channels; nothing in the base.
    virtual void SetColor(uint8_t red, uint8_t green, uint8_t blue);
    // Writes the world matrix of the named node for key into matrix when the track knows it;
    // leaves matrix alone in the base.
    virtual void GetAttachMatrix(Matrix44& matrix, int32_t key, int32_t subKey, const std::string& name);
    // Signals the track to resynchronise its restart; nothing in the base.
    virtual void EnableRestartSync();

    // Drops what was carried over from the previous group; nothing in the base.
    virtual void ClearCarriedState();
    // The camera pair (manual camera lines): writes the track's camera into out / takes a carried
    // camera. 1 when done; 0 in the base.
    virtual int32_t SaveCameraState(FormCameraState& out, const FormInstance* entry, int32_t group);
    virtual int32_t LoadCameraState(const FormCameraState& state);
    // The motion pair (animation lines), as the camera pair.
    virtual int32_t SaveMotionState(FormMotionState& out, const FormResource* resource);
    virtual int32_t LoadMotionState(const FormMotionState& state);
    // 1: the track places its character by the transform carried over a group switch.
    virtual void UseCarriedTransform(int32_t flag);

    // Copies of the form's values, taken when the track is created.
    void SetBindings(const FormBindingSet& bindings);
    const FormBindingSet* GetBindings() const { return m_bindings.get(); }
    int32_t modelFlag = 1;
    int32_t modelVariant = 0;
    // The two switches of the track's data (the avatar switch and the second one).
    int32_t avatarSwitch = 0;
    int32_t trackSwitch = 0;
    FrameTime GetFrame() const { return m_frame; }

protected:
    FrameTime m_frame;

private:
    std::shared_ptr<FormBindingSet> m_bindings;
};

// The track of the line types without behaviour of their own (options, movie, speed, line speed,
// group).
class PlainTrack : public TimelineTrack {};

} // namespace Vantor::Velk
