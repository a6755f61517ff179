#include "game/resource/LayoutAnimManager.h"

namespace Vantor::Velk {

namespace {
LayoutAnimManager* g_layoutAnimManager = nullptr;
}

LayoutAnimManager::LayoutAnimManager() {
    g_layoutAnimManager = this;
}

LayoutAnimManager::~LayoutAnimManager() {
    if (g_layoutAnimManager == this) {
        g_layoutAnimManager = nullptr;
    }
}

LayoutAnimManager* LayoutAnimManager::GetInstance() {
    return g_layoutAnimManager;
}

uint32_t LayoutAnimPool::Create(int32_t scene, uint32_t frameCount, bool visible) {
    Anim anim;
    anim.handle = m_nextHandle++;
    if (m_nextHandle == 0) {
        m_nextHandle = 1;
    }
    anim.scene = scene;
    anim.frameCount = frameCount;
    anim.flags = visible ? 0 : kFlagHidden;
    m_anims.push_back(anim);
    return anim.handle;
}

void LayoutAnimPool::Release(uint32_t handle) {
    for (Anim& anim : m_anims) {
        if (anim.handle == handle) {
            anim.flags |= kFlagReleased;
        }
    }
}

void LayoutAnimPool::Update() {
    std::erase_if(m_anims, [](const Anim& anim) { return (anim.flags & kFlagReleased) != 0; });
    for (Anim& anim : m_anims) {
        if (anim.frame < anim.frameCount) {
            ++anim.frame;
        }
    }
}

bool LayoutAnimPool::IsFinished(uint32_t handle) const {
    const Anim* anim = Find(handle);
    if (anim == nullptr) {
        return true;
    }
    if ((anim->flags & kFlagHidden) != 0 && (anim->flags & kFlagUpdateHidden) == 0) {
        return true;
    }
    return anim->frame >= anim->frameCount;
}

const LayoutAnimPool::Anim* LayoutAnimPool::Find(uint32_t handle) const {
    for (const Anim& anim : m_anims) {
        if (anim.handle == handle) {
            return &anim;
        }
    }
    return nullptr;
}

} // namespace Vantor::Velk
