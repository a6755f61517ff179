#pragma once
// The one object through which scenes play forms: it owns a FormSet, loads form files into numbered
// groups, hands them the scene's character bindings, reports readiness, advances and draws the
// current group, switches groups, loops a frame range, fades the screen and answers frames and
// lengths. Every operation does nothing (and answers its neutral value) without a FormSet.
// Main thread only, except that each character's player may be advanced by its own job.

#include "game/resource/form/FormInstance.h"
#include "game/resource/form/FormSet.h"
#include "game/resource/layout/FrameTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {
struct Matrix44;
}
namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class FormBindingSet;
class FormResource;
struct BgResourceEntry;

class FormPlayer {
public:
    FormPlayer();
    FormPlayer(const FormPlayer&) = delete;
    FormPlayer& operator=(const FormPlayer&) = delete;
    virtual ~FormPlayer();

    FormSet* GetFormSet() { return m_set.get(); }
    const FormSet* GetFormSet() const { return m_set.get(); }

    // Loading and readiness.
    int32_t Load(std::string& outLabel, const std::string& fileName, int32_t group);
    void SetBindings(const FormBindingSet& bindings);
    // Pushes the bindings into every form, builds the tracks of forms whose file arrived, and
    // clears every ready flag.
    void Rebind();
    // 1 once every form and its content are loaded (forms become ready in order).
    int32_t IsReady();
    void ResetTracks();
    void NotifyTracks(const std::shared_ptr<FormResource>& resource);
    void UnloadGroup(int32_t group);
    void UnloadAll();
    int32_t GroupCount() const;
    // A negative group means the current group; -1 when the group does not exist.
    int32_t FormCount(int32_t group) const;
    // 0 and the resource of form n of the current group; -1 when absent.
    int32_t GetForm(int32_t form, std::shared_ptr<FormResource>& out) const;

    // Frames, lengths and playback.
    int32_t Advance(int32_t honourPause);
    void SetFrame(FrameTime frame, int32_t form);
    void SetFrameDirect(FrameTime frame, int32_t form);
    void GetFrame(FrameTime& out, int32_t form) const;
    void GetLength(FrameTime& out, int32_t form) const;
    void ResetLength(int32_t group);
    void SetLength(int32_t group, FrameTime length);
    void SetSpeed(float speed);
    void SetLoop(float start, float end);
    void SetStopped(int32_t flag);
    int32_t IsFinished() const;
    int32_t HasLooped() const;
    int32_t GetCurrentGroup() const;
    void SelectGroup(int32_t group);
    // Switches to the group at frame 0 (ignored for a missing group, or the current one without
    // force), computes its length and carries the camera and motion state of each form position
    // that both groups have (CarryLineState).
    void ChangeGroup(int32_t group, int32_t force);
    // For each ManualCamera or Animation line of the previous form, the first line of the new form
    // with the same name takes over its state (camera, or motion) from the previous line's track.
    void CarryLineState(int32_t form, FormSet::Entry& previous, FormSet::Entry& next, int32_t previousGroup);
    // Calls the group-start hook of the first track of the group's first form with (0, set, group).
    void StartGroupTrack(int32_t group);

    // Drawing.
    void DrawSetup(Kestra::EmDrawContext& context);
    int32_t Draw(Kestra::EmDrawContext& context);
    void SetVisible(int32_t form, int32_t flag);
    void SetAllVisible(int32_t flag);
    // The visible value of every form of the current group; null players are allowed.
    static void SetGroupVisible(FormPlayer* player, int32_t value);
    // The visible value of the first form of the current group; 0 when there is none.
    static int32_t GetGroupVisible(const FormPlayer* player);
    void StartFade(int32_t kind, float length, const std::array<float, 4>& colour);
    void ClearFade();
    // Once per frame while a fade is active: fills the target with the fade colour at the current
    // opacity and counts the frame. Returns the opacity drawn, or -1 when nothing was drawn.
    float DrawBlackOut(Kestra::EmDrawContext& context);

    // Per-form placement and per-track operations.
    void SetPlacementPosition(const std::array<float, 4>& position);
    void SetPlacementRotation(const std::array<float, 4>& rotation);
    void SetPlayMode(int32_t mode);
    void SetModelFlag(int32_t value);
    void SetModelVariant(int32_t value);
    void GetLineStates(int32_t form, FormInstance::LineStates& out) const;
    void SetLineStates(int32_t form, const FormInstance::LineStates& in);
    void GetLineValue(FrameTime& out, int32_t group, int32_t line) const;
    // FormInstance::InitActiveLines of form n of the current group with the resource.
    void InitLineStates(int32_t form, const FormResource& resource);
    // The caller passes an identity matrix: each visible form of the current group asks its tracks
    // for the attach point until one changes it.
    void FindAttachMatrix(Matrix44& matrix, int32_t key, const std::string& name);
    void SetColor(int32_t group, uint8_t red, uint8_t green, uint8_t blue);
    void SetAlpha(int32_t group, uint8_t alpha);
    void SendToTracks(int32_t group, const std::string& part, const std::string& variant);
    void EnableRestartSync();
    // The two switches of every track of every form.
    void SetAvatarSwitch(int32_t value);
    void SetTrackSwitch(int32_t value);
    // The multiplier of the Effect line `line` of the current group's first form.
    void SetTrackParam(int32_t line, float value);
    // UseCarriedTransform(0) on the first track of the group's first form (-1: the current group).
    void DropCarriedTransform(int32_t group);
    // The first background of the first Bg line whose name contains "BG-kestra" and that holds a
    // background, in the first form (groups in order) that has an instance; empty when none.
    void GetEffectBackground(std::shared_ptr<BgResourceEntry>& out) const;

private:
    template <class Fn> void ForEveryForm(Fn fn);
    FormSet::Entry* CurrentEntry(int32_t form);
    // The first track of the group's first form, or null.
    TimelineTrack* FirstTrackOf(int32_t group);
    void PlaceFrame(FrameTime frame, int32_t form, bool evaluate);

    std::unique_ptr<FormSet> m_set;
};

} // namespace Vantor::Velk
