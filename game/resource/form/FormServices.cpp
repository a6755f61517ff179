#include "game/resource/form/FormServices.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/form/FormFlagRegistry.h"
#include "game/resource/form/FormGlobalState.h"
#include "game/resource/form/FormPlayer.h"

#include "engine/graphics/DrawContext.h"

namespace Vantor::Velk {

namespace {

std::function<void()>& StageReset() {
    static std::function<void()> reset;
    return reset;
}

// Lists of the first pass start at 0, those of the second at 3; list + 2 draws in both views.
constexpr int32_t kFirstPassLists = 0;
constexpr int32_t kSecondPassLists = 3;
constexpr int32_t kBothViews = 2;

} // namespace

FormDrawList::FormDrawList() {
    InstanceSlot<FormDrawList>::SetInstance(this);
}

FormDrawList::~FormDrawList() {
    InstanceSlot<FormDrawList>::ClearInstance(this);
}

FormDrawList* FormDrawList::GetInstance() {
    return InstanceSlot<FormDrawList>::GetInstance();
}

void FormDrawList::SetStageReset(std::function<void()> reset) {
    StageReset() = std::move(reset);
}

void FormDrawList::Clear() {
    m_players.clear();
    for (PassList& list : m_lists) {
        list.indices.clear();
        list.action = kDrawAction;
    }
    if (resetStageOnClear != 0) {
        if (StageReset()) {
            StageReset()();
        }
        resetStageOnClear = 0;
    }
}

void FormDrawList::Adopt(std::vector<std::unique_ptr<FormPlayer>> players, bool clearFirst) {
    if (clearFirst) {
        Clear();
    }
    for (std::unique_ptr<FormPlayer>& player : players) {
        if (player) {
            m_players.push_back(std::move(player));
        }
    }
}

void FormDrawList::SetList(int32_t list, const std::vector<int32_t>& indices) {
    m_lists[static_cast<size_t>(list)].indices = indices;
    m_lists[static_cast<size_t>(list)].action = kDrawAction;
}

void FormDrawList::SetFirstPassList(const std::vector<int32_t>& indices, int32_t view) {
    if (view >= 0 && view <= kBothViews) {
        SetList(kFirstPassLists + view, indices);
    }
}

void FormDrawList::SetPassList(const std::vector<int32_t>& indices, int32_t view) {
    if (view >= 0 && view <= kBothViews) {
        SetList(kSecondPassLists + view, indices);
    }
}

void FormDrawList::DrawFirstPass(Kestra::EmDrawContext& context) {
    const int32_t view = context.viewIndex;
    if (view != 0 && view != 1) {
        return;
    }
    DrawPass(context, m_lists[static_cast<size_t>(kFirstPassLists + view)].indices,
             m_lists[static_cast<size_t>(kFirstPassLists + view)].action);
    DrawPass(context, m_lists[kFirstPassLists + kBothViews].indices, m_lists[kFirstPassLists + kBothViews].action);
}

void FormDrawList::DrawSecondPass(Kestra::EmDrawContext& context) {
    const int32_t view = context.viewIndex;
    if (view != 0 && view != 1) {
        return;
    }
    DrawPass(context, m_lists[static_cast<size_t>(kSecondPassLists + view)].indices,
             m_lists[static_cast<size_t>(kSecondPassLists + view)].action);
    DrawPass(context, m_lists[kSecondPassLists + kBothViews].indices, m_lists[kSecondPassLists + kBothViews].action);
}

void FormDrawList::DrawPass(Kestra::EmDrawContext& context, const std::vector<int32_t>& indices, int32_t /*action*/) {
    // A copy: a player's drawing may not change the list it is drawn from.
    const std::vector<int32_t> list = indices;
    for (const int32_t index : list) {
        if (index >= 0 && static_cast<size_t>(index) < m_players.size() && m_players[static_cast<size_t>(index)]) {
            m_players[static_cast<size_t>(index)]->Draw(context);
        }
    }
}

FormResourceService::FormResourceService() {
    InstanceSlot<FormResourceService>::SetInstance(this);
}

FormResourceService::~FormResourceService() {
    InstanceSlot<FormResourceService>::ClearInstance(this);
}

FormResourceService* FormResourceService::GetInstance() {
    return InstanceSlot<FormResourceService>::GetInstance();
}

FormTrackService::FormTrackService()
    : m_stopFrame(std::make_unique<FormStopFrame>()), m_flags(std::make_unique<FormGlobalFlags>()) {
    InstanceSlot<FormTrackService>::SetInstance(this);
}

FormTrackService::~FormTrackService() {
    InstanceSlot<FormTrackService>::ClearInstance(this);
}

FormTrackService* FormTrackService::GetInstance() {
    return InstanceSlot<FormTrackService>::GetInstance();
}

FormStopFrame* FormStopFrame::GetInstance() {
    FormTrackService* service = InstanceSlot<FormTrackService>::GetInstance();
    return service != nullptr ? &service->GetStopFrame() : nullptr;
}

void FormStopFrame::Reset() {
    active = 0;
    freshStart = 0;
    elapsed = FrameTime();
    stopFrame = FrameTime(-1.0f);
}

FormGlobalFlags* FormGlobalFlags::GetInstance() {
    FormTrackService* service = InstanceSlot<FormTrackService>::GetInstance();
    return service != nullptr ? &service->GetGlobalFlags() : nullptr;
}

FormFlagHandlerService::FormFlagHandlerService()
    : m_registry(std::make_unique<FormFlagRegistry>()), m_mergeStore(std::make_unique<FormMergeStore>()) {
    InstanceSlot<FormFlagHandlerService>::SetInstance(this);
}

FormFlagHandlerService::~FormFlagHandlerService() {
    InstanceSlot<FormFlagHandlerService>::ClearInstance(this);
}

FormFlagHandlerService* FormFlagHandlerService::GetInstance() {
    return InstanceSlot<FormFlagHandlerService>::GetInstance();
}

} // namespace Vantor::Velk
