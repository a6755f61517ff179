#include "game/resource/layout/SpriteSheets.h"

#include "engine/graphics/LayoutFile.h"
#include "game/menu/login/AvatarPartTextures.h"
#include "game/resource/CharacterResourceSlots.h"
#include "game/resource/LayoutFileResource.h"
#include "game/resource/NamedResourceRegistry.h"

#include <cstring>
#include <memory>

namespace Vantor::Velk {

namespace {

// Fixed slots of each kind (none for other kinds).
struct SpriteSheetSlots {
    uint32_t slots[2];
    int32_t count;
    const uint32_t* begin() const { return slots; }
    const uint32_t* end() const { return slots + count; }
};

SpriteSheetSlots SpriteSheetSlotsOf(int32_t kind) {
    switch (kind) {
    case 0:
        return {{NamedResourceRegistry::kBattleSprites, NamedResourceRegistry::kTechniqueSprites}, 2};
    case 1:
        return {{NamedResourceRegistry::kMenuSprites, NamedResourceRegistry::kMenuCommonSprites}, 2};
    case 2:
        return {{NamedResourceRegistry::kCommonWindowSprites, 0}, 1};
    case 7:
        return {{NamedResourceRegistry::kTitleSprites, 0}, 1};
    default:
        return {{0, 0}, 0};
    }
}

bool SpriteSheetKindHasSlots(int32_t kind) {
    return kind == 0 || kind == 1 || kind == 2 || kind == 7;
}

void SpriteSheetFromPackage(const std::shared_ptr<ResourcePackage>& package, int32_t fileIndex,
                            const uint8_t** layoutData, Vantor::TexturePack** textures) {
    if (package == nullptr || static_cast<uint32_t>(fileIndex) >= package->LayoutCount()) {
        return;
    }
    const ResourcePackage::Layout& layout = package->GetLayout(static_cast<uint32_t>(fileIndex));
    *layoutData = layout.data;
    *textures = layout.data != nullptr ? layout.textures : nullptr;
}

bool FixedSlotReady(const NamedResourceRegistry& registry, uint32_t slot) {
    return registry.IsReady(registry.FixedId(slot));
}

} // namespace

void GetSpriteLayout(const uint8_t** layoutData, Vantor::TexturePack** textures, int32_t sheetId, int32_t fileIndex) {
    *layoutData = nullptr;
    *textures = nullptr;
    NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    switch (sheetId) {
    case static_cast<int32_t>(SpriteSheetId::Character): {
        const CharacterResourceSlots* slots = CharacterResourceSlots::GetInstance();
        const LayoutFileResource* layout = slots != nullptr ? slots->GetSpriteLayout(fileIndex) : nullptr;
        if (layout != nullptr) {
            *layoutData = layout->GetLayoutData();
            *textures = slots->GetSpriteTextures(fileIndex);
        }
        return;
    }
    case static_cast<int32_t>(SpriteSheetId::Technique): {
        if (registry != nullptr) {
            std::shared_ptr<ResourcePackage> package =
                registry->GetFixedPackage(NamedResourceRegistry::kTechniqueSprites).lock();
            if (package != nullptr && package->LayoutCount() > 0) {
                *layoutData = package->GetLayout(0).data;
            }
        }
        const CharacterResourceSlots* slots = CharacterResourceSlots::GetInstance();
        if (slots != nullptr) {
            *textures = slots->GetTechniqueTextures(fileIndex);
        }
        return;
    }
    case static_cast<int32_t>(SpriteSheetId::AvatarParts): {
        const AvatarPartTextures* avatars = AvatarPartTextures::GetInstance();
        const AvatarPartTextures::Slot* slot = avatars != nullptr ? avatars->GetSlot(fileIndex) : nullptr;
        if (slot != nullptr) {
            *layoutData = slot->layoutData;
            *textures = slot->textures;
        }
        return;
    }
    default:
        break;
    }
    if (registry == nullptr) {
        return;
    }
    int32_t fixedSlot = -1;
    switch (sheetId) {
    case static_cast<int32_t>(SpriteSheetId::Battle):
        fixedSlot = NamedResourceRegistry::kBattleSprites;
        break;
    case static_cast<int32_t>(SpriteSheetId::Menu):
        fixedSlot = NamedResourceRegistry::kMenuSprites;
        break;
    case static_cast<int32_t>(SpriteSheetId::CommonWindow):
        fixedSlot = NamedResourceRegistry::kCommonWindowSprites;
        break;
    case static_cast<int32_t>(SpriteSheetId::CommonMenu):
        fixedSlot = NamedResourceRegistry::kMenuCommonSprites;
        break;
    case static_cast<int32_t>(SpriteSheetId::ProductCommon):
        fixedSlot = NamedResourceRegistry::kTitleSprites;
        break;
    default:
        break;
    }
    std::shared_ptr<ResourcePackage> package = fixedSlot >= 0
                                                   ? registry->GetFixedPackage(static_cast<uint32_t>(fixedSlot)).lock()
                                                   : registry->GetPackage(sheetId);
    // A package that is still loading has no layouts yet.
    SpriteSheetFromPackage(package, fileIndex, layoutData, textures);
}

void LoadSpriteSheets(int32_t kind) {
    NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    if (registry == nullptr || !SpriteSheetKindHasSlots(kind)) {
        return;
    }
    for (uint32_t slot : SpriteSheetSlotsOf(kind)) {
        if (registry->FixedId(slot) != NamedResourceRegistry::kNoPackage) {
            continue;
        }
        const NamedResourceRegistry::FixedPackage& fixed = NamedResourceRegistry::FixedPackages()[slot];
        registry->FixedId(slot) = registry->Acquire(fixed.name, 0, fixed.kind);
    }
}

int32_t LoadSpriteSheet(const std::string& name, bool async) {
    NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    return registry != nullptr ? registry->Acquire(name, async ? 1u : 0u, 0) : NamedResourceRegistry::kNoPackage;
}

bool IsSpriteSheetReady(int32_t kindOrId) {
    NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    if (registry == nullptr) {
        return false;
    }
    if (kindOrId == 0 || kindOrId == 1 || kindOrId == 2) {
        for (uint32_t slot : SpriteSheetSlotsOf(kindOrId)) {
            if (!FixedSlotReady(*registry, slot)) {
                return false;
            }
        }
        return true;
    }
    return registry->IsReady(kindOrId);
}

bool IsMenuSpriteSheetsReady() {
    NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    return registry != nullptr && FixedSlotReady(*registry, NamedResourceRegistry::kMenuSprites) &&
           FixedSlotReady(*registry, NamedResourceRegistry::kMenuCommonSprites);
}

void ReleaseSpriteSheets(int32_t kindOrId) {
    NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    if (registry == nullptr) {
        return;
    }
    if (!SpriteSheetKindHasSlots(kindOrId)) {
        registry->Release(kindOrId);
        return;
    }
    for (uint32_t slot : SpriteSheetSlotsOf(kindOrId)) {
        registry->Release(registry->FixedId(slot));
        registry->FixedId(slot) = NamedResourceRegistry::kNoPackage;
    }
}

int32_t FindLayoutScene(int32_t sheetId, int32_t fileIndex, const std::string& name) {
    const uint8_t* data = nullptr;
    Vantor::TexturePack* textures = nullptr;
    GetSpriteLayout(&data, &textures, sheetId, fileIndex);
    if (data == nullptr) {
        return -1;
    }
    const int32_t count = Vantor::LayoutFile::GetHeader(data)->sceneCount;
    for (int32_t i = 0; i < count; ++i) {
        const char* stored = Vantor::LayoutFile::GetScene(data, i)->name;
        // Stored names end within their 32 bytes (checked when the layout was loaded).
        if (std::strlen(stored) == name.size() && std::memcmp(stored, name.data(), name.size()) == 0) {
            return i;
        }
    }
    return -1;
}

bool GetLayoutScenePosition(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, float out[4], bool keepZ) {
    const uint8_t* data = nullptr;
    Vantor::TexturePack* textures = nullptr;
    GetSpriteLayout(&data, &textures, sheetId, fileIndex);
    if (data == nullptr) {
        return false;
    }
    const Vantor::LayoutFile::SceneRecord* scene = Vantor::LayoutFile::GetScene(data, sceneIndex);
    if (scene == nullptr || scene->node == 0) {
        return false;
    }
    const auto* node = Vantor::LayoutFile::At<Vantor::LayoutFile::NodeRecord>(data, scene->node);
    const auto* block = Vantor::LayoutFile::At<Vantor::LayoutFile::TwoTrackBlock>(data, node->blockA);
    if (block == nullptr || block->firstArrays.keys == 0 || block->first.count <= 0) {
        return false;
    }
    std::memcpy(out, data + block->firstArrays.values, 4 * sizeof(float));
    if (!keepZ) {
        out[2] = 0.0f;
    }
    return true;
}

bool GetLayoutElementRect(int32_t sheetId, int32_t fileIndex, int32_t elementIndex, float out[4]) {
    const uint8_t* data = nullptr;
    Vantor::TexturePack* textures = nullptr;
    GetSpriteLayout(&data, &textures, sheetId, fileIndex);
    if (data == nullptr) {
        return false;
    }
    const Vantor::LayoutFile::NodeRecord* node = Vantor::LayoutFile::GetNode(data, elementIndex);
    if (node == nullptr) {
        return false;
    }
    std::memcpy(out, node->rect, 4 * sizeof(float));
    return true;
}

} // namespace Vantor::Velk
