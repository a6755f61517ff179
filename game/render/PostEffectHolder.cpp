#include "game/render/PostEffectHolder.h"

#include "game/render/PostEffectManager.h"

#include <new>

namespace Vantor::Velk {

namespace {
PostEffectHolder* g_postEffectHolder = nullptr;
}

PostEffectHolder::PostEffectHolder() : m_manager(new (std::nothrow) PostEffectManager()) {
    g_postEffectHolder = this;
}

PostEffectHolder::~PostEffectHolder() {
    m_manager.reset();
    if (g_postEffectHolder == this) {
        g_postEffectHolder = nullptr;
    }
}

PostEffectHolder* PostEffectHolder::GetInstance() {
    return g_postEffectHolder;
}

} // namespace Vantor::Velk
