#include "game/resource/form/FormPlayer.h"

#include "game/resource/form/track/BgTrack.h"
#include "game/resource/form/track/EffectTrack.h"

#include "game/resource/form/FormDrawLayer.h"
#include "game/resource/form/FormGlobalState.h"
#include "game/resource/form/RenderStateStack.h"
#include "game/resource/timeline/FadeInfo.h"

#include "game/resource/FormBinding.h"
#include "game/resource/form/TimelineTrack.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "engine/core/Matrix44.h"
#include "engine/graphics/ColorPacking.h"
#include "engine/graphics/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

// The fade's opacity at its current counter (the colour's alpha once past the length; a length of
// 0 or less is past at once).
float FadeOpacityOf(const FormSet& set) {
    const float alpha = set.fadeColor[3];
    if (set.fadeLength > 0.0f && set.fadeCounter <= set.fadeLength) {
        const float rest = 1.0f - set.fadeCounter / set.fadeLength;
        if (set.fadeKind == 1) {
            return (1.0f - alpha) * rest + alpha;
        }
        return alpha - alpha * rest;
    }
    return alpha;
}

bool FadePastLength(const FormSet& set) {
    return !(set.fadeLength > 0.0f) || set.fadeCounter > set.fadeLength;
}

} // namespace

FormPlayer::FormPlayer() : m_set(std::make_unique<FormSet>()) {}

FormPlayer::~FormPlayer() {
    UnloadAll();
}

template <class Fn> void FormPlayer::ForEveryForm(Fn fn) {
    if (!m_set) {
        return;
    }
    for (FormSet::Group& group : m_set->groups) {
        for (FormSet::Entry& entry : group) {
            fn(entry);
        }
    }
}

FormSet::Entry* FormPlayer::CurrentEntry(int32_t form) {
    FormSet::Group* group = m_set ? m_set->CurrentGroup() : nullptr;
    if (group == nullptr || form < 0 || static_cast<size_t>(form) >= group->size()) {
        return nullptr;
    }
    return &(*group)[static_cast<size_t>(form)];
}

int32_t FormPlayer::Load(std::string& outLabel, const std::string& fileName, int32_t group) {
    return m_set ? m_set->AddForm(outLabel, fileName, group) : 0;
}

void FormPlayer::SetBindings(const FormBindingSet& bindings) {
    if (m_set) {
        m_set->bindings.Assign(bindings);
    }
}

void FormPlayer::Rebind() {
    if (!m_set) {
        return;
    }
    ForEveryForm([this](FormSet::Entry& entry) {
        if (entry.instance) {
            entry.instance->SetBindings(m_set->bindings);
        }
        if (entry.resource && entry.instance && FormSet::GetLoader().Poll(*entry.resource) == 1 &&
            entry.resource->tracksBuilt == 0) {
            entry.instance->BuildTracks();
            entry.resource->tracksBuilt = 1;
        }
        entry.ready = 0;
    });
    m_set->ready = 0;
}

int32_t FormPlayer::IsReady() {
    if (!m_set) {
        return 1;
    }
    for (FormSet::Group& group : m_set->groups) {
        for (FormSet::Entry& entry : group) {
            if (entry.ready == 1) {
                continue;
            }
            if (entry.instance) {
                if (!entry.instance->HasTrackSet() || !entry.resource) {
                    return 0;
                }
                if (entry.resource->tracksBuilt == 0) {
                    if (FormSet::GetLoader().Poll(*entry.resource) == 1) {
                        entry.instance->BuildTracks();
                        entry.resource->tracksBuilt = 1;
                    }
                    return 0;
                }
                if (entry.instance->IsReady() == 0) {
                    return 0;
                }
            }
            if (!entry.resource || FormSet::GetLoader().Poll(*entry.resource) == 0) {
                return 0;
            }
            entry.ready = 1;
        }
    }
    if (m_set->ready == 0) {
        ResetTracks();
        m_set->ComputeLengths();
        m_set->ready = 1;
    }
    return 1;
}

void FormPlayer::ResetTracks() {
    ForEveryForm([](FormSet::Entry& entry) {
        if (entry.instance) {
            entry.instance->ForEachTrack([](int32_t index, TimelineTrack& track) { track.Reset(index); });
        }
    });
}

void FormPlayer::NotifyTracks(const std::shared_ptr<FormResource>& resource) {
    ForEveryForm([&resource](FormSet::Entry& entry) {
        if (entry.instance) {
            entry.instance->ForEachTrack(
                [&resource](int32_t index, TimelineTrack& track) { track.Rebind(index, resource); });
        }
    });
}

void FormPlayer::UnloadGroup(int32_t group) {
    FormSet::Group* target = m_set ? m_set->GetGroup(group) : nullptr;
    if (target == nullptr) {
        return;
    }
    for (int32_t form = static_cast<int32_t>(target->size()) - 1; form >= 0; --form) {
        m_set->RemoveForm(group, form);
    }
}

void FormPlayer::UnloadAll() {
    if (!m_set) {
        return;
    }
    for (int32_t group = static_cast<int32_t>(m_set->groups.size()) - 1; group >= 0; --group) {
        UnloadGroup(group);
    }
    m_set->groups.clear();
}

int32_t FormPlayer::GroupCount() const {
    return m_set ? static_cast<int32_t>(m_set->groups.size()) : -1;
}

int32_t FormPlayer::FormCount(int32_t group) const {
    if (!m_set) {
        return -1;
    }
    const FormSet::Group* target = m_set->GetGroup(group < 0 ? m_set->currentGroup : group);
    return target != nullptr ? static_cast<int32_t>(target->size()) : -1;
}

int32_t FormPlayer::GetForm(int32_t form, std::shared_ptr<FormResource>& out) const {
    const FormSet::Entry* entry = const_cast<FormPlayer*>(this)->CurrentEntry(form);
    if (entry == nullptr || !entry->resource) {
        return -1;
    }
    out = entry->resource;
    return 0;
}

int32_t FormPlayer::Advance(int32_t honourPause) {
    if (!m_set) {
        return 1;
    }
    m_set->finished = 0;
    m_set->looped = 0;
    if (m_set->stopped != 0) {
        return 0;
    }
    float frame = m_set->frame;
    const FormStopFrame* stop = FormStopFrame::GetInstance();
    if (stop != nullptr && stop->active != 0 && honourPause != 0) {
        SetFrame(FrameTime(frame), -1);
        return 1;
    }
    frame += m_set->speed;
    int32_t result = 0;
    if (m_set->loopEnd < 0.0f) {
        if (frame >= m_set->length) {
            frame = std::trunc(m_set->length - 1.0f);
            m_set->finished = 1;
            result = 1;
        }
    } else if (frame >= m_set->loopEnd) {
        frame = m_set->loopStart + (frame - m_set->loopEnd);
        m_set->looped = 1;
    }
    SetFrame(FrameTime(frame), -1);
    return result;
}

void FormPlayer::SetFrame(FrameTime frame, int32_t form) {
    PlaceFrame(frame, form, true);
}

void FormPlayer::SetFrameDirect(FrameTime frame, int32_t form) {
    PlaceFrame(frame, form, false);
}

void FormPlayer::PlaceFrame(FrameTime frame, int32_t form, bool evaluate) {
    FormSet::Group* group = m_set ? m_set->CurrentGroup() : nullptr;
    if (group == nullptr) {
        return;
    }
    const auto place = [&frame, evaluate](FormSet::Entry& entry) {
        if (entry.instance && evaluate) {
            entry.instance->SetFrame(frame);
        } else if (entry.instance) {
            entry.instance->StoreFrame(frame);
        }
        entry.frame = frame.frames;
    };
    if (form == -1) {
        for (FormSet::Entry& entry : *group) {
            place(entry);
        }
        m_set->frame = frame.frames;
    } else if (FormSet::Entry* entry = CurrentEntry(form)) {
        place(*entry);
    }
}

void FormPlayer::GetFrame(FrameTime& out, int32_t form) const {
    out = FrameTime();
    if (!m_set) {
        return;
    }
    if (form == -1) {
        out = FrameTime(m_set->frame);
    } else if (const FormSet::Entry* entry = const_cast<FormPlayer*>(this)->CurrentEntry(form)) {
        out = FrameTime(entry->frame);
    }
}

void FormPlayer::GetLength(FrameTime& out, int32_t form) const {
    out = FrameTime();
    if (!m_set) {
        return;
    }
    if (form == -1) {
        out = FrameTime(m_set->length);
    } else if (const FormSet::Entry* entry = const_cast<FormPlayer*>(this)->CurrentEntry(form)) {
        out = FrameTime(entry->length);
    }
}

void FormPlayer::ResetLength(int32_t group) {
    FormSet::Group* target = m_set ? m_set->GetGroup(group == -1 ? m_set->currentGroup : group) : nullptr;
    if (target != nullptr && !target->empty()) {
        m_set->length = target->front().length;
    }
}

void FormPlayer::SetLength(int32_t group, FrameTime length) {
    FormSet::Group* target = m_set ? m_set->GetGroup(group == -1 ? m_set->currentGroup : group) : nullptr;
    if (target != nullptr && !target->empty()) {
        target->front().length = length.frames;
    }
}

void FormPlayer::SetSpeed(float speed) {
    if (m_set) {
        m_set->speed = speed;
    }
}

void FormPlayer::SetLoop(float start, float end) {
    if (m_set) {
        m_set->loopStart = start;
        m_set->loopEnd = end;
    }
}

void FormPlayer::SetStopped(int32_t flag) {
    if (m_set) {
        m_set->stopped = flag;
    }
}

int32_t FormPlayer::IsFinished() const {
    return m_set ? m_set->finished : 1;
}

int32_t FormPlayer::HasLooped() const {
    return m_set ? m_set->looped : 0;
}

int32_t FormPlayer::GetCurrentGroup() const {
    return m_set ? m_set->currentGroup : -1;
}

void FormPlayer::SelectGroup(int32_t group) {
    if (m_set) {
        m_set->currentGroup = group;
    }
}

void FormPlayer::ChangeGroup(int32_t group, int32_t force) {
    if (!m_set || m_set->GetGroup(group) == nullptr || (group == m_set->currentGroup && force == 0)) {
        return;
    }
    m_set->requestedGroup = group;
    m_set->previousGroup = m_set->currentGroup;
    m_set->currentGroup = group;
    m_set->frame = 0.0f;
    m_set->ComputeLengths();
    FormSet::Group* previous = m_set->GetGroup(m_set->previousGroup);
    FormSet::Group* next = m_set->GetGroup(group);
    if (previous != nullptr && next != nullptr) {
        const size_t forms = std::min(previous->size(), next->size());
        for (size_t form = 0; form < forms; ++form) {
            CarryLineState(static_cast<int32_t>(form), (*previous)[form], (*next)[form], m_set->previousGroup);
        }
    }
    m_set->requestedGroup = -1;
}

void FormPlayer::CarryLineState(int32_t /*form*/, FormSet::Entry& previous, FormSet::Entry& next,
                                int32_t previousGroup) {
    if (!previous.resource || !next.resource || !previous.instance || !next.instance ||
        previous.resource->GetData() == nullptr || next.resource->GetData() == nullptr) {
        return;
    }
    const std::vector<std::string>& oldNames = previous.resource->GetData()->GetLineNames();
    const std::vector<std::string>& newNames = next.resource->GetData()->GetLineNames();
    for (size_t line = 0; line < oldNames.size(); ++line) {
        const int32_t type = previous.resource->GetLineType(static_cast<int32_t>(line));
        if (type != LineType::ManualCamera && type != LineType::Animation) {
            continue;
        }
        const auto match = std::find(newNames.begin(), newNames.end(), oldNames[line]);
        if (match == newNames.end()) {
            continue;
        }
        TimelineTrack* from = previous.instance->GetTrack(static_cast<int32_t>(line));
        TimelineTrack* to = next.instance->GetTrack(static_cast<int32_t>(match - newNames.begin()));
        if (from == nullptr || to == nullptr) {
            continue;
        }
        if (type == LineType::ManualCamera) {
            FormCameraState camera;
            from->SaveCameraState(camera, previous.instance.get(), previousGroup);
            to->LoadCameraState(camera);
        } else {
            FormMotionState motion;
            from->SaveMotionState(motion, previous.resource.get());
            to->LoadMotionState(motion);
            motion.model.reset();
        }
    }
}

void FormPlayer::SetTrackParam(int32_t line, float value) {
    FormSet::Group* group = m_set ? m_set->CurrentGroup() : nullptr;
    if (group == nullptr || group->empty() || !group->front().instance || !group->front().resource ||
        group->front().resource->GetLineType(line) != LineType::Effect) {
        return;
    }
    if (auto* track = dynamic_cast<EffectTrack*>(group->front().instance->GetTrack(line))) {
        track->multiplier = value;
    }
}

void FormPlayer::DropCarriedTransform(int32_t group) {
    if (!m_set) {
        return;
    }
    if (TimelineTrack* first = FirstTrackOf(group == -1 ? m_set->currentGroup : group)) {
        first->UseCarriedTransform(0);
    }
}

void FormPlayer::GetEffectBackground(std::shared_ptr<BgResourceEntry>& out) const {
    out.reset();
    if (!m_set) {
        return;
    }
    for (const FormSet::Group& group : m_set->groups) {
        for (const FormSet::Entry& entry : group) {
            if (entry.instance) {
                // The first form with an instance decides.
                entry.instance->FindEffectBackground(out);
                return;
            }
        }
    }
}

TimelineTrack* FormPlayer::FirstTrackOf(int32_t group) {
    FormSet::Group* target = m_set ? m_set->GetGroup(group) : nullptr;
    if (target == nullptr || target->empty() || !target->front().instance) {
        return nullptr;
    }
    TimelineTrack* first = nullptr;
    target->front().instance->ForEachTrack([&first](int32_t, TimelineTrack& track) {
        if (first == nullptr) {
            first = &track;
        }
    });
    return first;
}

void FormPlayer::StartGroupTrack(int32_t group) {
    if (TimelineTrack* first = FirstTrackOf(group)) {
        first->StartGroup(0, m_set.get(), group);
    }
}

void FormPlayer::DrawSetup(Kestra::EmDrawContext& context) {
    FormSet::Group* group = m_set ? m_set->CurrentGroup() : nullptr;
    if (group == nullptr || group->empty() || !group->front().instance) {
        return;
    }
    ResetRenderStateStack(&context);
}

int32_t FormPlayer::Draw(Kestra::EmDrawContext& context) {
    FormSet::Group* group = m_set ? m_set->CurrentGroup() : nullptr;
    if (group == nullptr) {
        return 0;
    }
    for (FormSet::Entry& entry : *group) {
        if (entry.visible == 1 && entry.instance) {
            entry.instance->Draw(context);
        }
    }
    return static_cast<int32_t>(group->size());
}

void FormPlayer::SetVisible(int32_t form, int32_t flag) {
    if (FormSet::Entry* entry = CurrentEntry(form)) {
        entry->visible = flag;
    }
}

void FormPlayer::SetAllVisible(int32_t flag) {
    if (FormSet::Group* group = m_set ? m_set->CurrentGroup() : nullptr) {
        for (FormSet::Entry& entry : *group) {
            entry.visible = flag;
        }
    }
}

void FormPlayer::SetGroupVisible(FormPlayer* player, int32_t value) {
    if (player != nullptr) {
        player->SetAllVisible(value);
    }
}

int32_t FormPlayer::GetGroupVisible(const FormPlayer* player) {
    if (player == nullptr) {
        return 0;
    }
    const FormSet::Group* group = player->m_set ? player->m_set->CurrentGroup() : nullptr;
    return group != nullptr && !group->empty() ? group->front().visible : 0;
}

void FormPlayer::StartFade(int32_t kind, float length, const std::array<float, 4>& colour) {
    if (!m_set) {
        return;
    }
    m_set->fadeKind = kind;
    m_set->fadeCounter = 0.0f;
    m_set->fadeLength = length;
    m_set->fadeActive = 1;
    m_set->fadeColor = colour;
}

void FormPlayer::ClearFade() {
    if (!m_set) {
        return;
    }
    m_set->fadeKind = 0;
    m_set->fadeCounter = 0.0f;
    m_set->fadeLength = 0.0f;
    m_set->fadeActive = 0;
    m_set->fadeColor = {};
}

float FormPlayer::DrawBlackOut(Kestra::EmDrawContext& context) {
    if (!m_set || m_set->fadeActive == 0) {
        return -1.0f;
    }
    if (FadePastLength(*m_set) && m_set->fadeColor[3] <= 0.0f) {
        ClearFade();
        return -1.0f;
    }
    const float opacity = FadeOpacityOf(*m_set);
    m_set->fadeCounter += 1.0f;
    FormDrawLayer::PushLine(&context, LineType::BlackOut);
    const uint32_t colour =
        PackColorArgbComponents(m_set->fadeColor[0], m_set->fadeColor[1], m_set->fadeColor[2], opacity);
    RenderCommandContext& commands = context.commandContext;
    commands.SetBlend(0, kFadeBlendWord);
    Kestra::EmDrawContext::DrawFullScreenQuad(&context, colour);
    const RenderCommandContext::State saved = commands.GetState();
    commands.SetDepthState(0, 0);
    commands.SetBlend(0, kFadeRestoredBlendWord);
    Kestra::EmDrawContext::DrawFullScreenQuad(&context, colour);
    commands.SetDepthState(saved.depthTest, saved.depthWrite);
    commands.PopState();
    return opacity;
}

void FormPlayer::SetPlacementPosition(const std::array<float, 4>& position) {
    ForEveryForm([&position](FormSet::Entry& entry) {
        if (FormPlacement* placement = entry.instance ? entry.instance->GetPlacement() : nullptr) {
            placement->position = position;
        }
    });
}

void FormPlayer::SetPlacementRotation(const std::array<float, 4>& rotation) {
    ForEveryForm([&rotation](FormSet::Entry& entry) {
        if (FormPlacement* placement = entry.instance ? entry.instance->GetPlacement() : nullptr) {
            placement->rotation = rotation;
        }
    });
}

void FormPlayer::SetPlayMode(int32_t mode) {
    std::array<int32_t, 3> words{};
    if (mode == 1) {
        words = {1, 0, 0};
    } else if (mode == 4) {
        words = {0, 0, 1};
    }
    ForEveryForm([&words](FormSet::Entry& entry) {
        if (FormPlacement* placement = entry.instance ? entry.instance->GetPlacement() : nullptr) {
            placement->playMode = words;
        }
    });
}

void FormPlayer::SetModelFlag(int32_t value) {
    ForEveryForm([value](FormSet::Entry& entry) {
        if (entry.instance) {
            entry.instance->SetModelFlag(value);
        }
    });
}

void FormPlayer::SetModelVariant(int32_t value) {
    ForEveryForm([value](FormSet::Entry& entry) {
        if (entry.instance) {
            entry.instance->SetModelVariant(value);
        }
    });
}

void FormPlayer::GetLineStates(int32_t form, FormInstance::LineStates& out) const {
    const FormSet::Entry* entry = const_cast<FormPlayer*>(this)->CurrentEntry(form);
    if (entry != nullptr && entry->instance) {
        if (const FormInstance::LineStates* states = entry->instance->GetLineStates()) {
            out = *states;
        }
    }
}

void FormPlayer::SetLineStates(int32_t form, const FormInstance::LineStates& in) {
    FormSet::Entry* entry = CurrentEntry(form);
    if (entry != nullptr && entry->instance) {
        if (FormInstance::LineStates* states = entry->instance->GetLineStates()) {
            *states = in;
        }
    }
}

void FormPlayer::GetLineValue(FrameTime& out, int32_t group, int32_t line) const {
    out = FrameTime();
    const FormSet::Group* target = m_set ? m_set->GetGroup(group == -1 ? m_set->currentGroup : group) : nullptr;
    if (target != nullptr && !target->empty() && target->front().instance) {
        target->front().instance->GetValue(out, line);
    }
}

void FormPlayer::InitLineStates(int32_t form, const FormResource& resource) {
    if (FormSet::Entry* entry = CurrentEntry(form); entry != nullptr && entry->instance) {
        entry->instance->InitActiveLines(resource);
    }
}

void FormPlayer::FindAttachMatrix(Matrix44& matrix, int32_t key, const std::string& name) {
    FormSet::Group* group = m_set ? m_set->CurrentGroup() : nullptr;
    if (group == nullptr) {
        return;
    }
    const Matrix44 identity = Matrix44::Identity();
    for (FormSet::Entry& entry : *group) {
        if (entry.visible != 1 || !entry.instance) {
            continue;
        }
        entry.instance->FindAttachMatrix(matrix, key, name);
        if (!(matrix == identity)) {
            return;
        }
    }
}

void FormPlayer::SetColor(int32_t group, uint8_t red, uint8_t green, uint8_t blue) {
    FormSet::Group* target = m_set ? m_set->GetGroup(group) : nullptr;
    if (target == nullptr) {
        return;
    }
    for (FormSet::Entry& entry : *target) {
        if (entry.visible == 1 && entry.instance) {
            entry.instance->SetColor(red, green, blue);
        }
    }
}

void FormPlayer::SetAlpha(int32_t group, uint8_t alpha) {
    FormSet::Group* target = m_set ? m_set->GetGroup(group) : nullptr;
    if (target == nullptr) {
        return;
    }
    for (FormSet::Entry& entry : *target) {
        if (entry.visible == 1 && entry.instance) {
            entry.instance->ForEachTrack([alpha](int32_t, TimelineTrack& track) { track.SetAlpha(alpha); });
        }
    }
}

void FormPlayer::SendToTracks(int32_t group, const std::string& part, const std::string& variant) {
    FormSet::Group* target = m_set ? m_set->GetGroup(group) : nullptr;
    if (target == nullptr) {
        return;
    }
    for (FormSet::Entry& entry : *target) {
        if (entry.visible == 1 && entry.instance) {
            entry.instance->ForEachTrack(
                [&part, &variant](int32_t, TimelineTrack& track) { track.SetPart(part, variant); });
        }
    }
}

void FormPlayer::EnableRestartSync() {
    if (!m_set) {
        return;
    }
    m_set->restartSync = 1;
    ForEveryForm([](FormSet::Entry& entry) {
        if (entry.instance) {
            entry.instance->EnableRestartSync();
        }
    });
}

void FormPlayer::SetAvatarSwitch(int32_t value) {
    ForEveryForm([value](FormSet::Entry& entry) {
        if (entry.instance) {
            entry.instance->ForEachTrack([value](int32_t, TimelineTrack& track) { track.avatarSwitch = value; });
        }
    });
}

void FormPlayer::SetTrackSwitch(int32_t value) {
    ForEveryForm([value](FormSet::Entry& entry) {
        if (entry.instance) {
            entry.instance->ForEachTrack([value](int32_t, TimelineTrack& track) { track.trackSwitch = value; });
        }
    });
}

} // namespace Vantor::Velk
