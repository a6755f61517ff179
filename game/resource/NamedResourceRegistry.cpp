#include "game/resource/NamedResourceRegistry.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/LayoutFileResource.h"

#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturePack.h"
#include "game/data/SaveCommonData.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileExists.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/MessageTable.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr const char* kRegistryLogChannel = "Resource";
constexpr const char* kCardMaskPath = "resource/mox7/card/mask.dds";
constexpr int32_t kFileLoaded = 6;
constexpr int32_t kFileFailed = -1;

void DestroyHandle(FileHandle*& handle) {
    if (handle != nullptr) {
        handle->Destroy();
        handle = nullptr;
    }
}

bool HandleFailed(FileHandle* handle) {
    return handle == nullptr || handle->GetState() == kFileFailed || handle->GetError() != 0;
}

bool HandleLoaded(FileHandle* handle) {
    return handle != nullptr && handle->GetState() == kFileLoaded;
}

int32_t CurrentLanguage() {
    const SaveCommonData* common = SaveCommonData::GetInstance();
    return common != nullptr ? common->GetLanguage() : 0;
}

// Reads a file from the game data: a request (async) or a synchronous read.
FileHandle* LoadGameFile(const std::string& path, bool async) {
    if (async) {
        return FileLoader::GetInstance().Request(path.c_str(), kFileRequestFlags, nullptr, 0, 0);
    }
    FileHandle* handle = FileHandle::Create();
    if (handle != nullptr) {
        handle->OpenSync(path.c_str(), kFileRequestFlags, nullptr, 0);
    }
    return handle;
}

// Reads a file of an add-on (language pack).
FileHandle* LoadAddOnFile(int32_t addOn, const std::string& path, bool async) {
    AddOnManager* manager = AddOnManager::GetInstance();
    if (manager == nullptr) {
        return nullptr;
    }
    if (async) {
        return manager->RequestFile(addOn, path, kFileRequestFlags, nullptr, 0).release();
    }
    return manager->OpenFile(addOn, path, kFileRequestFlags, nullptr, 0).release();
}

// The images of one texture container (an EMB whose entries are image files). An unreadable or absent
// container has no images.
std::vector<Vantor::EmbContainer::Entry> ImagesOf(const Vantor::EmbContainer::Entry& container) {
    std::vector<Vantor::EmbContainer::Entry> images;
    if (container.data == nullptr) {
        return images;
    }
    Vantor::EmbContainer inner;
    std::string error;
    if (!inner.Parse(container.data, container.size, false, &error)) {
        return images;
    }
    for (size_t j = 0; j < inner.Count(); ++j) {
        images.push_back(inner.At(j));
    }
    return images;
}

} // namespace

ResourcePackage::ResourcePackage(std::string name, int32_t kind) : m_name(std::move(name)), m_kind(kind) {}

ResourcePackage::~ResourcePackage() {
    for (Layout& layout : m_layouts) {
        layout.data = nullptr;
        Vantor::TexturePack::Destroy(layout.textures);
        layout.textures = nullptr;
    }
    m_layouts.clear();
    ReleaseFiles();
}

void ResourcePackage::ReleaseFiles() {
    DestroyHandle(m_mainFile);
    DestroyHandle(m_commonTextureFile);
    DestroyHandle(m_languageTextureFile);
}

void ResourcePackage::StartLoad(bool async) {
    if (m_step != Step::Created) {
        return;
    }
    const std::string base = "resource/" + m_name;
    if (m_kind == 1) {
        m_mainFile = LoadGameFile(base + ".ems", async);
    } else {
        const int32_t language = CurrentLanguage();
        const std::string code = LanguageCode(language);
        const std::string mainVariant = base + "." + code + ".emb";
        const int32_t pack = AddOnManager::LanguagePackId();
        if (pack != kNoAddOn && AddOnManager::HasAddOnFile(pack, mainVariant)) {
            m_mainFile = LoadAddOnFile(pack, mainVariant, async);
        } else if (!code.empty() && FileExists(mainVariant)) {
            m_mainFile = LoadGameFile(mainVariant, async);
        } else {
            m_mainFile = LoadGameFile(base + ".emb", async);
        }
        m_commonTextureFile = LoadGameFile(base + "_tex.emb", async);
        const std::string languageTexture = base + "_tex." + code + ".emb";
        if (pack != kNoAddOn) {
            m_languageTextureFile = LoadAddOnFile(pack, languageTexture, async);
        } else if (!code.empty() && FileExists(languageTexture)) {
            m_languageTextureFile = LoadGameFile(languageTexture, async);
        }
    }
    m_step = Step::Loading;
    if (!async) {
        Update();
    }
}

void ResourcePackage::Update() {
    if (m_step == Step::Loading) {
        const bool needsTextures = m_kind != 1;
        if (HandleFailed(m_mainFile) || (needsTextures && HandleFailed(m_commonTextureFile))) {
            LogPrint(kRegistryLogChannel, "package %s failed to load; it has no layouts", m_name.c_str());
            m_layouts.clear();
            ReleaseFiles();
            m_step = Step::Failed;
            return;
        }
        if (!HandleLoaded(m_mainFile) || (needsTextures && !HandleLoaded(m_commonTextureFile))) {
            return;
        }
        if (m_languageTextureFile != nullptr && !HandleLoaded(m_languageTextureFile) &&
            !HandleFailed(m_languageTextureFile)) {
            return;
        }
        m_step = Step::Building;
    }
    if (m_step == Step::Building) {
        Build();
        m_step = Step::Ready;
    }
}

void ResourcePackage::Build() {
    m_layouts.clear();
    const auto* mainData = static_cast<const uint8_t*>(m_mainFile->GetData());
    const int64_t mainSize = m_mainFile->GetSize();
    if (m_kind == 1) {
        Layout layout;
        layout.data = mainData;
        layout.size = mainSize > 0 ? static_cast<uint32_t>(mainSize) : 0;
        m_layouts.push_back(std::move(layout));
        CheckLayouts();
        return;
    }
    std::string error;
    Vantor::EmbContainer main;
    Vantor::EmbContainer common;
    Vantor::EmbContainer language;
    if (!main.Parse(mainData, mainSize > 0 ? static_cast<size_t>(mainSize) : 0, false, &error)) {
        LogPrint(kRegistryLogChannel, "package %s: main file rejected: %s", m_name.c_str(), error.c_str());
    }
    const int64_t commonSize = m_commonTextureFile->GetSize();
    if (!common.Parse(static_cast<const uint8_t*>(m_commonTextureFile->GetData()),
                      commonSize > 0 ? static_cast<size_t>(commonSize) : 0, false, &error)) {
        LogPrint(kRegistryLogChannel, "package %s: texture file rejected: %s", m_name.c_str(), error.c_str());
    }
    if (HandleLoaded(m_languageTextureFile)) {
        const int64_t size = m_languageTextureFile->GetSize();
        language.Parse(static_cast<const uint8_t*>(m_languageTextureFile->GetData()),
                       size > 0 ? static_cast<size_t>(size) : 0, false, &error);
    }
    const size_t count = std::min(main.Count(), common.Count());
    m_layouts.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vantor::EmbContainer::Entry& layoutEntry = main.At(i);
        if (layoutEntry.data == nullptr) {
            continue;
        }
        Layout& layout = m_layouts[i];
        layout.data = layoutEntry.data;
        layout.size = layoutEntry.size;
        layout.textures = Vantor::TexturePack::Create();
        if (layout.textures == nullptr) {
            continue;
        }
        const Vantor::EmbContainer::Entry& commonEntry = common.At(i);
        if (!HandleLoaded(m_languageTextureFile)) {
            layout.textures->Load(commonEntry.data, commonEntry.size);
            continue;
        }
        // Per image, the language file's image wins where it has one of a size above 0.
        const auto commonImages = ImagesOf(commonEntry);
        const auto languageImages = ImagesOf(language.At(i));
        const size_t images = std::max(commonImages.size(), languageImages.size());
        for (size_t j = 0; j < images; ++j) {
            const Vantor::EmbContainer::Entry* source = nullptr;
            if (j < languageImages.size() && languageImages[j].data != nullptr && languageImages[j].size > 0) {
                source = &languageImages[j];
            } else if (j < commonImages.size() && commonImages[j].data != nullptr) {
                source = &commonImages[j];
            }
            Vantor::Texture* texture = nullptr;
            if (source != nullptr) {
                Vantor::TextureDescription description;
                description.data = source->data;
                description.size = source->size;
                texture = Vantor::Texture::Create(description);
            }
            layout.textures->Add(texture);
        }
    }
    CheckLayouts();
    // The textures are made; the layouts keep pointing into the main file.
    DestroyHandle(m_commonTextureFile);
    DestroyHandle(m_languageTextureFile);
}

void ResourcePackage::CheckLayouts() {
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        Layout& layout = m_layouts[i];
        if (layout.data != nullptr && !CheckLayoutData(layout.data, layout.size, m_name, static_cast<int32_t>(i))) {
            layout.data = nullptr;
            layout.size = 0;
            Vantor::TexturePack::Destroy(layout.textures); // the package owns the set
            layout.textures = nullptr;
        }
    }
}

const ResourcePackage::Layout& ResourcePackage::GetLayout(size_t index) const {
    static const Layout kNone{};
    return index < m_layouts.size() ? m_layouts[index] : kNone;
}

const std::array<NamedResourceRegistry::FixedPackage, NamedResourceRegistry::kFixedSlotCount>&
NamedResourceRegistry::FixedPackages() {
    static const std::array<FixedPackage, kFixedSlotCount> kTable = {{
        {"common/sprite/common_sprite_win", 0},
        {"Menu/sprite/menu_sprite_cmn", 0},
        {"Battle/sprite/battle_sprite", 0},
        {"Menu/sprite/menu_sprite", 0},
        {"Battle/waza/sprite/BW_WAZA_CMN", 1},
        {"mox7/common/mox7_common_sprite", 0},
    }};
    return kTable;
}

NamedResourceRegistry::NamedResourceRegistry() {
    InstanceSlot<NamedResourceRegistry>::SetInstance(this);
    m_cardMask = Vantor::TexturePack::Create();
    FileHandle* file = FileHandle::Create();
    if (file != nullptr && file->OpenSync(kCardMaskPath, kFileRequestFlags, nullptr, 0) == 1 && m_cardMask != nullptr &&
        file->GetSize() > 0 && file->GetSize() <= INT32_MAX) {
        Vantor::TextureDescription description;
        description.data = file->GetData();
        description.size = static_cast<uint32_t>(file->GetSize());
        if (Vantor::Texture* texture = Vantor::Texture::Create(description)) {
            m_cardMask->Add(texture);
        }
    }
    if (m_cardMask == nullptr || m_cardMask->GetCount() == 0) {
        LogPrint(kRegistryLogChannel, "card mask %s could not be loaded; cards are drawn unmasked", kCardMaskPath);
    }
    DestroyHandle(file);
}

void NamedResourceRegistry::ReloadFixedPackages() {
    for (uint32_t slot = 0; slot < kFixedSlotCount; ++slot) {
        if (slot == kMenuCommonSprites || !IsReady(m_fixedIds[slot])) {
            continue;
        }
        Release(m_fixedIds[slot]);
        m_fixedIds[slot] = kNoPackage;
        m_fixedIds[slot] = Acquire(FixedPackages()[slot].name, 1, FixedPackages()[slot].kind);
    }
}

NamedResourceRegistry::~NamedResourceRegistry() {
    Vantor::TexturePack::Destroy(m_cardMask);
    m_cardMask = nullptr;
    m_pending.clear();
    m_entries.clear();
    InstanceSlot<NamedResourceRegistry>::ClearInstance(this);
}

NamedResourceRegistry* NamedResourceRegistry::GetInstance() {
    return InstanceSlot<NamedResourceRegistry>::GetInstance();
}

int32_t NamedResourceRegistry::NextId() {
    int32_t id = std::max(m_lastId + 1, kFirstId);
    while (m_entries.count(id) != 0) {
        ++id;
    }
    m_lastId = id;
    return id;
}

int32_t NamedResourceRegistry::Acquire(const std::string& name, uint32_t flags, int32_t kind) {
    for (auto& [id, entry] : m_entries) {
        if (entry->package->Name() == name) {
            ++entry->referenceCount;
            return id;
        }
    }
    auto entry = std::make_shared<NamedResourceEntry>();
    entry->package = std::make_shared<ResourcePackage>(name, kind);
    entry->id = NextId();
    entry->package->StartLoad((flags & 0xFFu) != 0);
    if (!entry->package->IsFinished()) {
        m_pending.push_back(entry);
    }
    m_entries[entry->id] = entry;
    return entry->id;
}

void NamedResourceRegistry::Release(int32_t id) {
    if (id == kNoPackage) {
        return;
    }
    auto found = m_entries.find(id);
    if (found == m_entries.end()) {
        return;
    }
    if (--found->second->referenceCount <= 0) {
        m_entries.erase(found);
    }
}

int32_t NamedResourceRegistry::FindId(const std::string& name) const {
    for (const auto& [id, entry] : m_entries) {
        if (entry->package->Name() == name) {
            return id;
        }
    }
    return kNoPackage;
}

bool NamedResourceRegistry::IsReady(int32_t id) const {
    auto found = m_entries.find(id);
    return found != m_entries.end() && found->second->package->IsReady();
}

bool NamedResourceRegistry::IsFailed(int32_t id) const {
    auto found = m_entries.find(id);
    return found != m_entries.end() && found->second->package->GetStep() == ResourcePackage::Step::Failed;
}

std::shared_ptr<ResourcePackage> NamedResourceRegistry::GetPackage(int32_t id) const {
    auto found = m_entries.find(id);
    return found != m_entries.end() ? found->second->package : nullptr;
}

std::weak_ptr<ResourcePackage> NamedResourceRegistry::GetFixedPackage(uint32_t slot) const {
    if (slot >= kFixedSlotCount) {
        return {};
    }
    return GetPackage(m_fixedIds[slot]);
}

void NamedResourceRegistry::UpdatePending() {
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        (*it)->package->Update();
        if ((*it)->package->IsFinished()) {
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Vantor::Velk
