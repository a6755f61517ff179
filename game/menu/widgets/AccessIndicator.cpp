#include "game/menu/widgets/AccessIndicator.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/MessageTable.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimSlot.h"

#include <array>

namespace Vantor::Velk::Menu {

namespace {

constexpr const char* kSignPackages[] = {"Menu/sprite/menu_sprite", "Menu/sprite/menu_sprite_cmn"};

} // namespace

AccessIndicator::AccessIndicator()
    : m_base(std::make_unique<LayoutAnimSlot>()), m_kindAnim(std::make_unique<LayoutAnimSlot>()) {
    InstanceSlot<AccessIndicator>::SetInstance(this);
}

AccessIndicator::~AccessIndicator() {
    InstanceSlot<AccessIndicator>::ClearInstance(this);
}

AccessIndicator* AccessIndicator::GetInstance() {
    return InstanceSlot<AccessIndicator>::GetInstance();
}

float AccessIndicator::PatternFrameOfLanguage(int32_t language) {
    static constexpr std::array<float, 9> kFrames = {0.0f, 1.0f, 3.0f, 2.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    return language >= 0 && language <= 8 ? kFrames[static_cast<size_t>(language)] : 0.0f;
}

void AccessIndicator::AcquirePackages() {
    NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    if (registry == nullptr) {
        return;
    }
    for (const char* name : kSignPackages) {
        if (registry->FindId(name) == NamedResourceRegistry::kNoPackage) {
            registry->Acquire(name, 0, 0);
        }
    }
}

void AccessIndicator::Show(int32_t kind) {
    AcquirePackages();
    if (m_kind == kNoKind && kind != m_kind) {
        m_base->Create(0, kSheet, kLayoutFile, 0, true);
        m_base->PlayFrom(0.0f);
    }
    if (kind != m_kind) {
        if (kind >= 1 && kind <= 3) {
            m_kindAnim->Create(0, kSheet, kLayoutFile, kind, true);
            m_kindAnim->PlayFrom(0.0f);
        }
        if (m_kindAnim->handle != 0) {
            m_kindAnim->SetPatternFrame(PatternFrameOfLanguage(MessageTable::GetInstance().language));
        }
    }
    m_kind = kind;
    m_countdown = kMinimumFrames;
    m_hidePending = false;
    LayoutAnim::SetLayer(m_base->handle, layer);
    LayoutAnim::SetLayer(m_kindAnim->handle, layer);
}

void AccessIndicator::HideNow() {
    m_kind = kNoKind;
    m_base->Release();
    m_kindAnim->Release();
    layer = kDefaultLayer;
}

void AccessIndicator::Hide(bool atOnce) {
    if (atOnce) {
        m_countdown = 0;
    }
    m_hidePending = m_countdown != 0;
    if (!m_hidePending) {
        HideNow();
    }
}

void AccessIndicator::Update() {
    if (m_countdown > 0) {
        --m_countdown;
        return;
    }
    if (m_hidePending) {
        m_hidePending = false;
        HideNow();
    }
}

} // namespace Vantor::Velk::Menu
