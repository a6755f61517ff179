#include "game/menu/widgets/MenuSpriteObject.h"

#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturePack.h"
#include "game/menu/widgets/MenuQuadSprite.h"
#include "game/menu/widgets/SpriteSheetCache.h"
#include "game/resource/FaceSprites.h"
#include "game/resource/FileHandle.h"
#include "game/resource/LayoutFileResource.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/LayoutAnimSlot.h"

#include <utility>
#include <vector>

namespace Vantor::Velk::Menu {

namespace {
constexpr int32_t kLoaded = 6;

// An outside file counts as done when loaded, or failed (it never will be).
bool SourceDone(FileHandle* file) {
    return file != nullptr && (file->GetState() == kLoaded || file->IsFailed());
}

bool CacheLoaded(uint32_t handle) {
    const SpriteSheetCache* cache = SpriteSheetCache::GetInstance();
    return cache == nullptr || cache->IsLoaded(handle);
}

FileHandle* CachedFile(uint32_t handle) {
    const SpriteSheetCache* cache = SpriteSheetCache::GetInstance();
    return cache != nullptr && handle != 0 ? cache->GetFile(handle) : nullptr;
}

// The file's bytes when it is loaded.
bool LoadedData(FileHandle* file, const uint8_t** data, size_t* size) {
    if (file == nullptr || file->GetState() != kLoaded || file->GetData() == nullptr || file->GetSize() <= 0) {
        return false;
    }
    *data = static_cast<const uint8_t*>(file->GetData());
    *size = static_cast<size_t>(file->GetSize());
    return true;
}
} // namespace

MenuSpriteObject::MenuSpriteObject(std::string layoutFile, std::string textureFile, int32_t scene)
    : layoutFileName(std::move(layoutFile)), textureFileName(std::move(textureFile)),
      animSlot(std::make_unique<LayoutAnimSlot>()), scene(scene), kind(KindLayoutFiles), releaseHandles(true) {}

MenuSpriteObject::MenuSpriteObject(std::string layoutFile, FaceSpriteRequest* faceSprite, int32_t scene)
    : layoutFileName(std::move(layoutFile)), faceSprite(faceSprite), animSlot(std::make_unique<LayoutAnimSlot>()),
      scene(scene), kind(KindLayoutFiles), releaseHandles(true) {}

MenuSpriteObject::MenuSpriteObject(int64_t sheetId, int32_t layoutFileIndex, int32_t scene, bool usePatternFrame)
    : sheetId(sheetId), animSlot(std::make_unique<LayoutAnimSlot>()), scene(scene), layoutFileIndex(layoutFileIndex),
      kind(KindSpriteSheet), usePatternFrame(usePatternFrame) {}

MenuSpriteObject::MenuSpriteObject(std::string imageFile, float quadX, float quadY, float quadWidth,
                                   float quadHeight)
    : imageFileName(std::move(imageFile)), kind(KindImageFile), quadX(quadX), quadY(quadY), quadWidth(quadWidth),
      quadHeight(quadHeight), releaseHandles(true) {}

MenuSpriteObject::MenuSpriteObject(Vantor::TexturePack* pack)
    : texturePack(pack), kind(KindTexturePack), quadWidth(48.0f), quadHeight(48.0f) {}

MenuSpriteObject::~MenuSpriteObject() {
    quad.reset();
    if (kind != KindTexturePack && texturePack != nullptr) {
        Vantor::TexturePack::Destroy(texturePack);
    }
    texturePack = nullptr;
    if (faceSprite != nullptr) {
        faceSprite->Release();
        faceSprite = nullptr;
    }
    if (releaseHandles) {
        if (SpriteSheetCache* cache = SpriteSheetCache::GetInstance()) {
            cache->Release(layoutHandle);
            cache->Release(textureHandle);
            cache->Release(imageHandle);
            cache->Release(sheetHandle);
        }
    }
    animSlot.reset();
}

void MenuSpriteObject::StartLoad() {
    built = false;
    SpriteSheetCache* cache = SpriteSheetCache::GetInstance();
    if (cache == nullptr) {
        return;
    }
    switch (kind) {
    case KindLayoutFiles:
        if (!layoutFileName.empty()) {
            layoutHandle = cache->AcquireFile(layoutFileName);
        }
        if (!textureFileName.empty()) {
            textureHandle = cache->AcquireFile(textureFileName);
        }
        break;
    case KindSpriteSheet:
        if (!sheetName.empty()) {
            sheetHandle = cache->Acquire(sheetName);
        }
        break;
    case KindImageFile:
        if (!imageFileName.empty()) {
            imageHandle = cache->AcquireFile(imageFileName);
        }
        break;
    default:
        break;
    }
}

bool MenuSpriteObject::IsReady() {
    switch (kind) {
    case KindLayoutFiles:
        if ((layoutSource != nullptr && !SourceDone(layoutSource)) ||
            (textureSource != nullptr && !SourceDone(textureSource))) {
            return false;
        }
        if (faceSprite != nullptr && !faceSprite->IsLoaded()) {
            return false;
        }
        if (layoutHandle != 0 && !CacheLoaded(layoutHandle)) {
            return false;
        }
        return textureHandle == 0 || CacheLoaded(textureHandle);
    case KindSpriteSheet:
        if (sheetId != 0) {
            const NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
            return registry == nullptr || registry->PendingCount() == 0;
        }
        return CacheLoaded(sheetHandle);
    case KindImageFile:
        if (imageSource != nullptr && !SourceDone(imageSource)) {
            return false;
        }
        return CacheLoaded(imageHandle);
    default:
        return true;
    }
}

int32_t MenuSpriteObject::GetDrawnSheetId() const {
    if (sheetId != 0) {
        return static_cast<int32_t>(sheetId);
    }
    const SpriteSheetCache* cache = SpriteSheetCache::GetInstance();
    return cache != nullptr ? cache->GetSheetId(sheetHandle) : 0;
}

void MenuSpriteObject::BuildLayoutKind() {
    if (kind == KindLayoutFiles) {
        if (faceSprite != nullptr) {
            texturePack = faceSprite->CreateTexturePack();
            faceSprite->Release();
            faceSprite = nullptr;
        } else {
            texturePack = Vantor::TexturePack::Create();
            const uint8_t* data = nullptr;
            size_t size = 0;
            if (texturePack != nullptr && (LoadedData(textureSource, &data, &size) ||
                                           LoadedData(CachedFile(textureHandle), &data, &size))) {
                texturePack->Load(data, size);
            }
        }
        const uint8_t* data = nullptr;
        size_t size = 0;
        FileHandle* layoutFile = layoutSource != nullptr ? layoutSource : CachedFile(layoutHandle);
        const std::string& name = layoutFileName.empty() ? std::string("layout source") : layoutFileName;
        if (LoadedData(layoutFile, &data, &size)) {
            m_layout = std::make_unique<LayoutFileResource>(std::vector<uint8_t>(data, data + size), name);
        }
        if (!m_layout || m_layout->GetLayoutData() == nullptr) {
            LogPrint("Menu", "sprite object: layout \"%s\" missing or bad, no animation", name.c_str());
            return;
        }
        animSlot->CreateFromLayout(0, m_layout.get(), texturePack, scene, true);
    } else {
        animSlot->Create(0, GetDrawnSheetId(), layoutFileIndex, scene, true);
    }
    ApplyCommon();
}

void MenuSpriteObject::ApplyCommon() {
    LayoutAnim::SetLayer(animSlot->handle, layer);
    SetPatternFrame(patternFrame);
    SetPosition(position[0], position[1], position[2]);
    SetVisible(visible);
    SetScale(scale[0], scale[1]);
    if (inputIcon && animSlot->handle != 0 && !animSlot->iconRegistered) {
        animSlot->RegisterInputIcon();
    }
}

void MenuSpriteObject::BuildQuadKind() {
    Vantor::TexturePack* pack = texturePack;
    if (kind == KindImageFile) {
        FileHandle* file = imageSource != nullptr ? imageSource : CachedFile(imageHandle);
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (!LoadedData(file, &data, &size)) {
            return;
        }
        Vantor::TextureDescription description;
        description.data = data;
        description.size = static_cast<uint32_t>(size);
        Vantor::Texture* texture = Vantor::Texture::Create(description);
        if (texture == nullptr) {
            LogPrint("Menu", "sprite object: image \"%s\" cannot be made a texture, no quad", imageFileName.c_str());
            return;
        }
        texturePack = Vantor::TexturePack::Create();
        if (texturePack == nullptr) {
            Vantor::Texture::Release(texture);
            return;
        }
        texturePack->Add(texture);
        pack = texturePack;
    }
    quad = std::make_unique<MenuQuadSprite>(quadX, quadY, quadWidth, quadHeight, colour, pack);
}

void MenuSpriteObject::Build() {
    if (built) {
        return;
    }
    switch (kind) {
    case KindLayoutFiles:
    case KindSpriteSheet:
        BuildLayoutKind();
        break;
    case KindImageFile:
    case KindTexturePack:
        BuildQuadKind();
        break;
    default:
        built = true;
        return;
    }
    SetColor(colour);
    built = true;
}

void MenuSpriteObject::Open() {}

void MenuSpriteObject::Update() {
    if (!built) {
        return;
    }
    if (animSlot) {
        animSlot->SetOffset(position[0], position[1], position[2]);
        if (kind == KindLayoutFiles || kind == KindSpriteSheet) {
            LayoutAnim::SetLayer(animSlot->handle, layer);
        }
        if (usePatternFrame && !inputIcon) {
            LayoutAnim::SetPatternFrame(animSlot->handle, patternFrame);
        }
        LayoutAnim::SetVisible(animSlot->handle, visible);
        ApplyAnimScale();
        animSlot->Update();
    }
    if (quad) {
        // Position, offset and scale all written, the corners once.
        quad->x = quadX;
        quad->y = quadY;
        quad->offsetX = position[0];
        quad->offsetY = position[1];
        quad->scaleX = scale[0];
        quad->scaleY = scale[1];
        quad->UpdateCorners();
    }
}

void MenuSpriteObject::Draw(Vantor::Kestra::EmDrawContext& context, int32_t drawLayer) {
    if (!built || !visible || drawLayer != layer || (kind != KindImageFile && kind != KindTexturePack)) {
        return;
    }
    if (quad) {
        quad->Draw(context, drawLayer, 0);
    }
}

void MenuSpriteObject::SetPosition(float x, float y, float z) {
    position[0] = x;
    position[1] = y;
    position[2] = z;
    if (animSlot) {
        animSlot->SetOffset(x, y, z);
    }
    if (quad) {
        quad->offsetX = x;
        quad->offsetY = y;
        quad->UpdateCorners();
    }
}

void MenuSpriteObject::SetScale(float x, float y) {
    scale[0] = x;
    scale[1] = y;
    if (animSlot) {
        ApplyAnimScale();
    }
    if (quad) {
        quad->scaleX = x;
        quad->scaleY = y;
        quad->UpdateCorners();
    }
}

void MenuSpriteObject::ApplyAnimScale() {
    if (LayoutAnim* record = LayoutAnim::FromHandle(animSlot->handle)) {
        record->flags |= LayoutAnimFlag::Scale;
        record->scaleX = scale[0];
        record->scaleY = scale[1];
    }
}

void MenuSpriteObject::SetVisible(bool on) {
    visible = on;
    if (animSlot) {
        LayoutAnim::SetVisible(animSlot->handle, on);
    }
}

void MenuSpriteObject::SetColor(uint32_t value) {
    colour = value;
    if ((kind == KindImageFile || kind == KindTexturePack) && quad) {
        quad->SetColor(value);
    }
}

void MenuSpriteObject::SetPatternFrame(float frame) {
    if (!usePatternFrame || inputIcon) {
        return;
    }
    patternFrame = frame;
    if (animSlot) {
        animSlot->SetPatternFrame(frame);
    }
}

void MenuSpriteObject::ResetAnim() {
    if (!animSlot) {
        return;
    }
    if (LayoutAnim* record = LayoutAnim::FromHandle(animSlot->handle)) {
        record->flags &= ~LayoutAnimFlag::Reverse;
        record->frame = -1.0f;
        record->rangeStart = -1.0f;
        record->rangeEnd = -1.0f;
        LayoutAnim::ApplyFrame(record);
    }
    animSlot->queuedAction = LayoutAnimSlotAction::None;
}

bool MenuSpriteObject::IsAnimFinished() const {
    if (!animSlot) {
        return true;
    }
    if (animSlot->handle == 0 || animSlot->queuedAction != LayoutAnimSlotAction::None) {
        return false;
    }
    return LayoutAnim::IsFinished(animSlot->handle) != 0;
}

} // namespace Vantor::Velk::Menu
