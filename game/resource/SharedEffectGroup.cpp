#include "game/resource/SharedEffectGroup.h"

#include "engine/core/InstanceSlot.h"
#include "engine/graphics/EffectNode.h"
#include "engine/graphics/SpriteRenderer.h"

namespace Vantor::Velk {

SharedEffectGroup::SharedEffectGroup() {
    InstanceSlot<SharedEffectGroup>::SetInstance(this);
}

SharedEffectGroup::~SharedEffectGroup() {
    DeleteGroup();
    InstanceSlot<SharedEffectGroup>::ClearInstance(this);
}

SharedEffectGroup* SharedEffectGroup::GetInstance() {
    return InstanceSlot<SharedEffectGroup>::GetInstance();
}

bool SharedEffectGroup::CreateGroup() {
    if (m_group == nullptr) {
        m_group = CreateEffectNodeGroup();
    }
    return m_group != nullptr;
}

void SharedEffectGroup::DeleteGroup() {
    if (m_group != nullptr) {
        m_group->Delete();
        m_group = nullptr;
    }
}

void SharedEffectGroup::Draw(Kestra::EmDrawContext& context) {
    if (m_group == nullptr) {
        return;
    }
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    renderer.BeginDraw(context);
    m_group->DrawEntries(context, 0xFFFFFFFFu, 0, 1);
    m_group->Remove(0xFFFFFFFFu, 0);
    renderer.SetDefaultState(context);
}

} // namespace Vantor::Velk
