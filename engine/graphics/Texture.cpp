#include "engine/graphics/Texture.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/TextureDecoders.h"

#include <memory>

namespace Vantor {

namespace {

void FreeTextureHandle(uint32_t handle) {
    if (TexturePoolTable* pool = RenderManager::GetInstance().GetTextureTable()) {
        pool->FreeHandle(handle);
    }
}

} // namespace

Texture* Texture::Create(const TextureDescription& description) {
    TexturePoolTable* pool = RenderManager::GetInstance().GetTextureTable();
    if (pool == nullptr) {
        return nullptr;
    }
    const uint32_t handle = pool->AllocateHandle();
    if (handle == GpuHandle::kNone) {
        return nullptr;
    }
    Texture* record = pool->Resolve(handle);
    record->platformTexture = nullptr;
    record->refCount = 0;
    record->handle = handle;
    record->width = 0;
    record->height = 0;
    record->mipLevels = 0;
    record->formatCode = 0;
    record->self = record;
    if (CreatePlatformTexture(record, description) == 0) {
        return record;
    }
    Release(record);
    TextureRecord::Destroy(record);
    return nullptr;
}

void Texture::Release(Texture* record) {
    if (record == nullptr) {
        return;
    }
    DeviceLockGuard lock(RenderManager::GetInstance().GetDevice());
    --record->refCount;
    if (record->refCount >= 1 || record->platformTexture == nullptr) {
        return;
    }
    GpuTexture* texture = record->platformTexture;
    record->platformTexture = nullptr;
    if (!RenderManager::GetInstance().PushRelease(RenderManager::kObjectQueue, texture)) {
        texture->Release();
    }
    FreeTextureHandle(record->handle);
}

int32_t Texture::CreatePlatformTexture(Texture* record, const TextureDescription& description) {
    if (record == nullptr || description.data == nullptr || description.size == 0) {
        return -1;
    }
    const TextureFileData file{description.data, description.size, 0};
    GpuTexture* texture = nullptr;
    ImageLoaderList* loaders = ImageLoaderList::GetInstance();
    if (loaders != nullptr && loaders->FindLoader(file) != nullptr) {
        if (CreateTextureFromData(file, &texture) != 0) {
            return -1;
        }
    } else {
        // Without a device's loader list the file goes through the same general decoder.
        std::unique_ptr<NativeTextureHolder> holder(new NativeTextureHolder());
        if (!holder || DecodeGeneralTexture(holder.get(), file) != 0) {
            return -1;
        }
        texture = new GpuTexture();
        if (texture == nullptr) {
            return -1;
        }
        texture->AdoptHolder(std::move(holder));
        if (GpuObjectManager* manager = GpuObjectManager::GetInstance()) {
            manager->Register(texture);
        }
    }
    const TextureDesc& made = texture->GetDesc();
    record->platformTexture = texture;
    record->width = made.width;
    record->height = made.height;
    record->mipLevels = made.mipLevels;
    record->formatCode = made.formatCode;
    return 0;
}

void Texture::Bind(const Texture* record, Kestra::EmDrawContext& context, uint32_t slot) {
    CommandWriter* writer = context.commandContext.GetWriter();
    if (record == nullptr || record->platformTexture == nullptr || writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetShaderResource(*writer, PacketStage::kPixel, slot, record->platformTexture);
}

Texture* Texture::Resolve(uint32_t handle) {
    TexturePoolTable* pool = RenderManager::GetInstance().GetTextureTable();
    return pool != nullptr ? pool->Resolve(handle) : nullptr;
}

int32_t Texture::Recreate(Texture* record, const TextureDescription& description) {
    if (record == nullptr) {
        return -1;
    }
    DeviceLockGuard lock(RenderManager::GetInstance().GetDevice());
    if (GpuTexture* texture = record->platformTexture) {
        record->platformTexture = nullptr;
        texture->Release();
    }
    return CreatePlatformTexture(record, description);
}

void TextureRecord::Destroy(Texture* record) {
    if (record == nullptr) {
        return;
    }
    {
        DeviceLockGuard lock(RenderManager::GetInstance().GetDevice());
        if (GpuTexture* texture = record->platformTexture) {
            record->platformTexture = nullptr;
            texture->Release();
        }
    }
    FreeTextureHandle(record->handle);
}

} // namespace Vantor
