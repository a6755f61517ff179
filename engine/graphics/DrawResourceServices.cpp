#include "engine/graphics/DrawResourceServices.h"

#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"
#include "platform/archive/ArchivePath.h"

#include <algorithm>

namespace Vantor {

DrawResourceServices::DrawResourceServices() = default;
DrawResourceServices::~DrawResourceServices() = default;

void DrawResourceServices::Keep(std::shared_ptr<void> resource) {
    m_resources.push_back(std::move(resource));
}

void DrawResourceServices::Update() {
    ++m_frames;
}

size_t DrawResourceServices::PurgeUnused() {
    const size_t before = m_resources.size();
    m_resources.erase(std::remove_if(m_resources.begin(), m_resources.end(),
                                     [](const std::shared_ptr<void>& resource) {
                                         return resource == nullptr || resource.use_count() == 1;
                                     }),
                      m_resources.end());
    return before - m_resources.size();
}

bool DrawResourceServices::IsSafeResourcePath(const std::string& path) {
    return Platform::Archive::IsConfinedRelativePath(path);
}

std::shared_ptr<Texture> DrawResourceServices::LoadTexture(const std::string& path) {
    if (!IsSafeResourcePath(path)) {
        LogPrint("Graphics", "texture path refused: %s", path.c_str());
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!m_reader || !m_reader(path, &bytes) || bytes.empty() || bytes.size() > UINT32_MAX) {
        LogPrint("Graphics", "texture file not read: %s", path.c_str());
        return nullptr;
    }
    TextureDescription description;
    description.data = bytes.data();
    description.size = static_cast<uint32_t>(bytes.size());
    Texture* record = Texture::Create(description);
    if (record == nullptr) {
        LogPrint("Graphics", "texture not made: %s", path.c_str());
        return nullptr;
    }
    record->refCount = 1;
    std::shared_ptr<Texture> handle(record, [](Texture* held) { Texture::Release(held); });
    Keep(handle);
    return handle;
}

} // namespace Vantor
