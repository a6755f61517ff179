#include "game/render/TexturePackReloadList.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/graphics/TexturePack.h"

#include <utility>

namespace Vantor::Velk {

namespace {
constexpr size_t kReloadListBuckets = 8;
} // namespace

SharedTexturePack MakeSharedTexturePack(Vantor::TexturePack* pack) {
    return SharedTexturePack(pack, &Vantor::TexturePack::Destroy);
}

TexturePackReloadList::TexturePackReloadList() : m_waiting(kReloadListBuckets) {
    m_waiting.max_load_factor(1.0f);
    InstanceSlot<TexturePackReloadList>::SetInstance(this);
}

TexturePackReloadList::~TexturePackReloadList() {
    InstanceSlot<TexturePackReloadList>::ClearInstance(this);
    m_waiting.clear();
}

TexturePackReloadList* TexturePackReloadList::GetInstance() {
    return InstanceSlot<TexturePackReloadList>::GetInstance();
}

void TexturePackReloadList::Add(const std::string& name, SharedFile file, SharedTexturePack pack) {
    if (!file || !pack) {
        return;
    }
    m_waiting[name] = Waiting{std::move(file), std::move(pack)};
}

void TexturePackReloadList::Sweep() {
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        Waiting& waiting = it->second;
        if (SharedFileCache::IsLoaded(waiting.file)) {
            size_t size = 0;
            const uint8_t* data = SharedFileCache::GetData(waiting.file.get(), &size);
            // Load releases the textures of another image, binds this one and makes its textures when
            // it is an "#EMB" image.
            waiting.pack->Load(data, size);
            it = m_waiting.erase(it);
        } else if (SharedFileCache::IsFailed(waiting.file)) {
            LogPrint("Resource", "texture pack \"%s\": its file \"%s\" failed, textures kept", it->first.c_str(),
                     waiting.file->GetPath().c_str());
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Vantor::Velk
