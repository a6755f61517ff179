#include "game/render/PostEffectHolder.h"

#include "engine/core/InstanceSlot.h"
#include "game/render/PostEffectManager.h"

#include <new>

namespace Vantor::Velk {

PostEffectHolder::PostEffectHolder() : m_manager(new (std::nothrow) PostEffectManager()) {
    InstanceSlot<PostEffectHolder>::SetInstance(this);
}

PostEffectHolder::~PostEffectHolder() {
    m_manager.reset();
    InstanceSlot<PostEffectHolder>::ClearInstance(this);
}

PostEffectHolder* PostEffectHolder::GetInstance() {
    return InstanceSlot<PostEffectHolder>::GetInstance();
}

} // namespace Vantor::Velk
