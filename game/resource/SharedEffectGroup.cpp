#include "game/resource/SharedEffectGroup.h"

#include "engine/graphics/EffectNode.h"
#include "engine/graphics/SpriteRenderer.h"

namespace Vantor::Velk {

namespace {
SharedEffectGroup* g_sharedEffectGroup = nullptr;
} // namespace

SharedEffectGroup::SharedEffectGroup() {
    g_sharedEffectGroup = this;
}

SharedEffectGroup::~SharedEffectGroup() {
    DeleteGroup();
    if (g_sharedEffectGroup == this) {
        g_sharedEffectGroup = nullptr;
    }
}

SharedEffectGroup* SharedEffectGroup::GetInstance() {
    return g_sharedEffectGroup;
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
