#include "game/resource/form/FormInstance.h"

#include "game/resource/form/track/AnimationTrack.h"
#include "game/resource/form/track/BgTrack.h"
#include "game/resource/form/track/EffectTrack.h"
#include "game/resource/form/track/FadeInOutTrack.h"
#include "game/resource/form/track/FlagTrack.h"
#include "game/resource/form/track/ManualCameraTrack.h"
#include "game/resource/form/track/SubTimelineTrack.h"
#include "game/resource/form/TimelineTrack.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "game/resource/FormBinding.h"
#include "game/resource/form/FormDrawLayer.h"
#include "engine/graphics/DrawContext.h"

#include "engine/core/Heap.h"
#include "engine/core/Matrix44.h"

#include <map>

namespace Vantor::Velk {

struct FormInstance::TrackSet : HeapObject {
    std::shared_ptr<FormResource> resource;
    std::vector<std::unique_ptr<TimelineTrack>> tracks; // by line index
    // The line type of each slot, taken when the tracks are built from the resource.
    std::vector<int32_t> lineTypes;
    // Scratch of SetFrame and Draw: 1 for each slot whose line is active.
    std::vector<uint8_t> active;
    LineStates lineStates;
    FormBindingSet bindings;
    FormPlacement placement;
    FrameTime frame;
    int32_t modelFlag = 1;
    int32_t modelVariant = 0;
    std::map<std::string, int32_t> lineValues;
    std::string source;
    const FormInstance* parent = nullptr;
};

namespace {

std::map<int32_t, FormInstance::TrackMaker>& FormInstanceTrackMakers() {
    static std::map<int32_t, FormInstance::TrackMaker> makers;
    return makers;
}

// The track of a line type; null where the type has no track class in this build.
std::unique_ptr<TimelineTrack> MakeTrackOfType(int32_t lineType) {
    switch (lineType) {
    case LineType::ManualCamera:
        return std::make_unique<ManualCameraTrack>();
    case LineType::CameraOption:
    case LineType::Movie:
    case LineType::Speed:
    case LineType::LineSpeed:
    case LineType::Group:
        return std::make_unique<PlainTrack>();
    case LineType::Animation:
        return std::make_unique<AnimationTrack>();
    case LineType::Bg:
        return std::make_unique<BgTrack>();
    case LineType::Effect:
        return std::make_unique<EffectTrack>();
    case LineType::Sprite:
        return std::make_unique<SpriteTrack>();
    case LineType::TransformTarget:
        return std::make_unique<TransformTargetTrack>();
    case LineType::FadeInOut:
        return std::make_unique<FadeInOutTrack>();
    case LineType::Timeline:
        return std::make_unique<SubTimelineTrack>();
    case LineType::Priority:
        return std::make_unique<PriorityTrack>();
    case LineType::Flag:
        return std::make_unique<FlagTrack>();
    case LineType::FadeTarget:
        return std::make_unique<FadeTargetTrack>();
    case LineType::BlackOut:
        return std::make_unique<BlackOutTrack>();
    default:
        return nullptr;
    }
}

// The file name without its extension: ".frm" requests open the ".xml" file of the same name.
std::string FormFileStem(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name;
    }
    return name.substr(0, dot);
}

} // namespace

void FormInstance::TrackSetDeleter::operator()(TrackSet* set) const {
    delete set;
}

FormInstance::FormInstance() : m_set(new TrackSet) {}

FormInstance::~FormInstance() {
    ClearTracks();
}

void FormInstance::SetResource(std::shared_ptr<FormResource> resource) {
    if (m_set) {
        m_set->resource = std::move(resource);
        m_set->lineTypes.clear();
    }
}

const std::shared_ptr<FormResource>& FormInstance::GetResource() const {
    static const std::shared_ptr<FormResource> kNoFormResource;
    return m_set ? m_set->resource : kNoFormResource;
}

void FormInstance::AppendTrack(std::unique_ptr<TimelineTrack> track) {
    if (m_set) {
        m_set->tracks.push_back(std::move(track));
    }
}

size_t FormInstance::TrackCount() const {
    return m_set ? m_set->tracks.size() : 0;
}

FormInstance::LineStates* FormInstance::GetLineStates() {
    return m_set ? &m_set->lineStates : nullptr;
}

void FormInstance::InitActiveLines(const FormResource& resource) {
    if (!m_set || !m_set->lineStates.empty() || resource.GetData() == nullptr) {
        return;
    }
    for (const std::string& name : resource.GetData()->GetLineNames()) {
        m_set->lineStates[name].enabled = 1;
    }
}

namespace {

// The name a line index is looked up by in the line states: the line's name, empty outside the
// resource's line list.
const std::string& LineStateName(const FormResource* resource, int32_t lineIndex) {
    static const std::string kNoLineName;
    const TimelineData* data = resource != nullptr ? resource->GetData() : nullptr;
    if (data == nullptr || lineIndex < 0 || static_cast<size_t>(lineIndex) >= data->GetLineNames().size()) {
        return kNoLineName;
    }
    return data->GetLineNameAt(lineIndex);
}

} // namespace

int32_t FormInstance::IsLineActive(int32_t lineIndex) const {
    if (!m_set) {
        return 0;
    }
    const auto found = m_set->lineStates.find(LineStateName(m_set->resource.get(), lineIndex));
    return found == m_set->lineStates.end() || found->second.enabled != 0 ? 1 : 0;
}

// IsLineActive of every slot at once: only a line whose name has a disabled state is inactive, so
// one walk over the states finds them, and nothing is looked up while every line is enabled.
const std::vector<uint8_t>& FormInstance::CollectActiveLines() const {
    std::vector<uint8_t>& active = m_set->active;
    active.assign(m_set->tracks.size(), 1);
    for (const auto& [name, state] : m_set->lineStates) {
        if (state.enabled != 0) {
            continue;
        }
        for (size_t index = 0; index < active.size(); ++index) {
            if (LineStateName(m_set->resource.get(), static_cast<int32_t>(index)) == name) {
                active[index] = 0;
            }
        }
    }
    return active;
}

int32_t FormInstance::LineTypeOf(int32_t lineIndex) const {
    if (lineIndex >= 0 && static_cast<size_t>(lineIndex) < m_set->lineTypes.size()) {
        return m_set->lineTypes[static_cast<size_t>(lineIndex)];
    }
    return m_set->resource->GetLineType(lineIndex);
}

void FormInstance::SetColor(int32_t red, int32_t green, int32_t blue) {
    if (!m_set) {
        return;
    }
    for (const std::unique_ptr<TimelineTrack>& track : m_set->tracks) {
        if (track) {
            track->SetColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
        }
    }
}

void FormInstance::FindAttachMatrix(Matrix44& matrix, int32_t key, const std::string& name) {
    if (!m_set) {
        return;
    }
    const Matrix44 identity = Matrix44::Identity();
    for (const std::unique_ptr<TimelineTrack>& track : m_set->tracks) {
        if (!track) {
            continue;
        }
        track->GetAttachMatrix(matrix, key, 0, name);
        if (!(matrix == identity)) {
            return;
        }
    }
}

void FormInstance::GetValue(FrameTime& out, int32_t lineIndex) {
    out = FrameTime();
    if (!m_set || lineIndex < 0 || static_cast<size_t>(lineIndex) >= m_set->tracks.size()) {
        return;
    }
    if (TimelineTrack* track = m_set->tracks[static_cast<size_t>(lineIndex)].get()) {
        track->GetValue(out, 0, m_set->resource.get(), 0);
    }
}

void FormInstance::EnableRestartSync() {
    if (!m_set) {
        return;
    }
    for (const std::unique_ptr<TimelineTrack>& track : m_set->tracks) {
        if (track) {
            track->EnableRestartSync();
        }
    }
}

void FormInstance::SetTrackMaker(int32_t lineType, TrackMaker maker) {
    if (maker) {
        FormInstanceTrackMakers()[lineType] = std::move(maker);
    } else {
        FormInstanceTrackMakers().erase(lineType);
    }
}

std::unique_ptr<TimelineTrack> FormInstance::CreateTrack(int32_t lineType) const {
    std::unique_ptr<TimelineTrack> track;
    const auto found = FormInstanceTrackMakers().find(lineType);
    if (found != FormInstanceTrackMakers().end()) {
        track = found->second();
    } else {
        track = MakeTrackOfType(lineType);
    }
    if (track && m_set) {
        track->SetOwner(this);
        track->SetBindings(m_set->bindings);
        track->modelFlag = m_set->modelFlag;
        track->modelVariant = m_set->modelVariant;
    }
    return track;
}

int32_t FormInstance::BuildTracks() {
    if (!m_set || !m_set->resource || m_set->resource->GetData() == nullptr) {
        return 0;
    }
    const FormResource& resource = *m_set->resource;
    const int32_t lines = static_cast<int32_t>(resource.GetData()->GetLineNames().size());
    const bool typesTaken = m_set->tracks.empty();
    if (typesTaken) {
        m_set->lineTypes.clear();
    }
    for (int32_t line = 0; line < lines; ++line) {
        const int32_t type = resource.GetLineType(line);
        m_set->tracks.push_back(CreateTrack(type));
        if (typesTaken) {
            m_set->lineTypes.push_back(type);
        }
    }
    for (size_t index = 0; index < m_set->tracks.size(); ++index) {
        if (m_set->tracks[index]) {
            m_set->tracks[index]->Bind(static_cast<int32_t>(index), m_set->resource);
        }
    }
    return 1;
}

void FormInstance::ClearTracks() {
    if (!m_set) {
        return;
    }
    for (std::unique_ptr<TimelineTrack>& track : m_set->tracks) {
        if (track) {
            track->Unbind(m_set->resource);
            track.reset();
        }
    }
    m_set->tracks.clear();
    m_set->lineTypes.clear();
}

int32_t FormInstance::IsReady() {
    if (!m_set) {
        return 0;
    }
    int32_t ready = 1;
    for (size_t index = 0; index < m_set->tracks.size(); ++index) {
        if (m_set->tracks[index]) {
            ready = m_set->tracks[index]->IsReady(static_cast<int32_t>(index), ready);
            if (ready == 0) {
                return 0;
            }
        }
    }
    return ready;
}

void FormInstance::SetFrame(FrameTime frame) {
    if (!m_set || !m_set->resource) {
        return;
    }
    const std::vector<uint8_t>& active = CollectActiveLines();
    for (size_t index = 0; index < m_set->tracks.size(); ++index) {
        if (m_set->tracks[index] && active[index] != 0) {
            m_set->tracks[index]->Update(m_set->resource.get(), frame, m_set->placement);
        }
    }
    m_set->frame = frame;
}

void FormInstance::StoreFrame(FrameTime frame) {
    if (m_set) {
        m_set->frame = frame;
    }
}

FrameTime FormInstance::GetFrame() const {
    return m_set ? m_set->frame : FrameTime();
}

void FormInstance::Draw(Kestra::EmDrawContext& context) {
    if (!m_set || !m_set->resource || m_set->tracks.empty()) {
        return;
    }
    const std::vector<uint8_t>& active = CollectActiveLines();
    for (size_t index = 0; index < m_set->tracks.size(); ++index) {
        if (active[index] == 0) {
            continue;
        }
        // Each line draws in its type's layer and depth mode, with the context's world kept.
        const int32_t type = LineTypeOf(static_cast<int32_t>(index));
        FormDrawLayer::PushLine(&context, type);
        const Matrix44 world = context.viewState.world;
        if (m_set->tracks[index]) {
            m_set->tracks[index]->Draw(context, m_set->resource.get(), m_set->placement);
        }
        context.viewState.world = world;
        context.viewState.matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
        context.commandContext.PopState();
    }
}

void FormInstance::SetBindings(const FormBindingSet& bindings) {
    if (m_set) {
        m_set->bindings.Assign(bindings);
    }
}

const FormBindingSet* FormInstance::GetBindings() const {
    return m_set ? &m_set->bindings : nullptr;
}

FormPlacement* FormInstance::GetPlacement() {
    return m_set ? &m_set->placement : nullptr;
}

void FormInstance::SetModelFlag(int32_t value) {
    if (m_set) {
        m_set->modelFlag = value;
    }
}

void FormInstance::SetModelVariant(int32_t value) {
    if (m_set) {
        m_set->modelVariant = value;
    }
}

TimelineTrack* FormInstance::GetTrack(int32_t lineIndex) const {
    if (!m_set || lineIndex < 0 || static_cast<size_t>(lineIndex) >= m_set->tracks.size()) {
        return nullptr;
    }
    return m_set->tracks[static_cast<size_t>(lineIndex)].get();
}

void FormInstance::SetLineValue(const std::string& line, int32_t value) {
    if (m_set) {
        m_set->lineValues[line] = value;
    }
}

int32_t FormInstance::GetLineValue(const std::string& line) const {
    if (!m_set) {
        return 0;
    }
    const auto found = m_set->lineValues.find(line);
    return found != m_set->lineValues.end() ? found->second : 0;
}

void FormInstance::ForEachTrack(const std::function<void(int32_t index, TimelineTrack& track)>& fn) const {
    if (!m_set) {
        return;
    }
    for (size_t index = 0; index < m_set->tracks.size(); ++index) {
        if (m_set->tracks[index]) {
            fn(static_cast<int32_t>(index), *m_set->tracks[index]);
        }
    }
}

TimelineTrack* FormInstance::FindTrackByLabel(const std::string& name) const {
    if (!m_set) {
        return nullptr;
    }
    for (const std::unique_ptr<TimelineTrack>& track : m_set->tracks) {
        if (track && track->label == name) {
            return track.get();
        }
    }
    return nullptr;
}

void FormInstance::FindEffectBackground(std::shared_ptr<BgResourceEntry>& out) const {
    out.reset();
    if (!m_set) {
        return;
    }
    for (const std::unique_ptr<TimelineTrack>& track : m_set->tracks) {
        const auto* background = dynamic_cast<const BgTrack*>(track.get());
        if (background != nullptr && background->GetEntryCount() > 0 &&
            background->label.find("BG-kestra") != std::string::npos) {
            out = background->GetEntry(0);
            return;
        }
    }
}

void FormInstance::SetSource(const std::string& fileName, const FormInstance* parent) {
    if (m_set) {
        m_set->source = fileName;
        m_set->parent = parent;
    }
}

bool FormInstance::IsOnEmbeddingChain(const std::string& fileName) const {
    const std::string stem = FormFileStem(fileName);
    for (const FormInstance* form = this; form != nullptr && form->m_set; form = form->m_set->parent) {
        if (!form->m_set->source.empty() && FormFileStem(form->m_set->source) == stem) {
            return true;
        }
    }
    return false;
}

} // namespace Vantor::Velk
