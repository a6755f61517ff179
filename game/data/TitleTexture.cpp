#include "game/data/TitleTexture.h"

#include "engine/core/Log.h"
#include "game/data/SaveCommonData.h"
#include "game/menu/widgets/SpriteSheetCache.h"
#include "game/resource/MessageTable.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/TextureCache.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimSlot.h"

#include <cstdio>
#include <memory>

namespace Vantor::Velk {

namespace {

constexpr const char* kTitleTextureLogChannel = "Title";
constexpr int32_t kTitleScenes[TitleTexture::kSceneCount] = {0, 1, 2, 3, 4};

} // namespace

TitleTexture::~TitleTexture() {
    Release();
}

void TitleTexture::Load(uint32_t titleNumber) {
    Release();
    const SaveCommonData* common = SaveCommonData::GetInstance();
    const int32_t language = common != nullptr ? common->GetLanguage() : 0;
    char path[128];
    std::snprintf(path, sizeof(path), "resource/mox7/common/texture/shougou/%s/shougou_%03u.dds",
                  LanguageCode(language), titleNumber + 1);
    Menu::SpriteSheetCache* sheets = Menu::SpriteSheetCache::GetInstance();
    if (sheets == nullptr) {
        LogPrint(kTitleTextureLogChannel, "title %u not loaded: no sprite sheet cache", titleNumber);
        return;
    }
    m_sheetHandle = sheets->AcquireFile(path);
    m_sheetHeld = true;
}

void TitleTexture::AcquireTexture() {
    Menu::SpriteSheetCache* sheets = Menu::SpriteSheetCache::GetInstance();
    TextureCache* textures = TextureCache::GetInstance();
    FileHandle* file = sheets != nullptr && m_sheetHeld ? sheets->GetFile(m_sheetHandle) : nullptr;
    if (file == nullptr || textures == nullptr) {
        return;
    }
    TexturePack* acquired = textures->Acquire(file, TextureCache::kImageKind);
    if (acquired == nullptr) {
        return;
    }
    // A set acquired before for the same title goes back, so that one reference is held.
    if (m_textureSet != nullptr) {
        textures->Release(m_textureSet);
    }
    m_textureSet = acquired;
}

void TitleTexture::CreateAnim(LayoutAnimSlot& slot, int32_t sceneIndex, bool visible) {
    if (m_textureSet == nullptr) {
        return;
    }
    if (sceneIndex < 0 || sceneIndex >= kSceneCount) {
        LogPrint(kTitleTextureLogChannel, "title scene %d is outside 0..%d", sceneIndex, kSceneCount - 1);
        return;
    }
    NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    if (registry == nullptr) {
        return;
    }
    const std::weak_ptr<ResourcePackage> weak = registry->GetFixedPackage(kLayoutPackageSlot);
    const std::shared_ptr<ResourcePackage> package = weak.lock();
    if (package == nullptr) {
        return;
    }
    if (package->LayoutCount() <= kLayoutIndex || package->GetLayout(kLayoutIndex).data == nullptr) {
        LogPrint(kTitleTextureLogChannel, "title layout %u missing from the common sprite package", kLayoutIndex);
        return;
    }
    slot.CreateFromLayoutData(package->GetLayout(kLayoutIndex).data, m_textureSet, kTitleScenes[sceneIndex], visible);
    if (slot.handle != 0 && LayoutAnimManager::GetInstance() != nullptr) {
        LayoutAnim::FromHandle(slot.handle)->flags |= LayoutAnimFlag::UpdateWhenHidden;
    }
}

void TitleTexture::Release() {
    if (m_textureSet != nullptr) {
        if (TextureCache* textures = TextureCache::GetInstance()) {
            textures->Release(m_textureSet);
        }
        m_textureSet = nullptr;
    }
    if (m_sheetHeld) {
        if (Menu::SpriteSheetCache* sheets = Menu::SpriteSheetCache::GetInstance()) {
            sheets->Release(m_sheetHandle);
        }
        m_sheetHeld = false;
    }
}

} // namespace Vantor::Velk
