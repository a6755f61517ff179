#include "game/resource/CharacterResourceSlots.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/graphics/MotionPlayer.h"
#include "engine/graphics/TexturePack.h"
#include "game/render/SharedFileCache.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/FaceSprites.h"
#include "game/resource/FileExists.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/LayoutFileResource.h"
#include "game/resource/TextTable.h"
#include "game/resource/model/AttachedEffectSet.h"
#include "game/resource/model/ChampionBeltModel.h"
#include "game/resource/model/HeadAccessoryModel.h"
#include "game/resource/model/CharacterAura.h"
#include "game/resource/model/CharacterResourceAdapter.h"
#include "game/resource/model/CharacterRig.h"
#include "game/resource/model/HeroSwitchModel.h"
#include "game/resource/model/LipSync.h"
#include "game/resource/model/SecondaryPresetTable.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kSlotLogChannel = "Resource";
constexpr int32_t kFileLoaded = 6;
constexpr int32_t kFileFailed = -1;

// Copies at most 63 characters and the terminating NUL (longer texts are cut).
void CopyFixedText(char (&out)[64], const std::string& text) {
    std::memset(out, 0, sizeof(out));
    std::memcpy(out, text.data(), std::min<size_t>(text.size(), sizeof(out) - 1));
}

void RequestInto(SlotFileRequest& request, const std::string& path) {
    if (path.empty() || request.Exists()) {
        return;
    }
    request.handle = FileLoader::GetInstance().Request(path.c_str(), CharacterResourceSlots::kRequestFlags, nullptr,
                                                       0, 0);
    request.path = path;
    request.failureLogged = false;
}

int32_t AllFinished(SlotModelFiles& files) {
    int32_t loaded = 1;
    for (SlotFileRequest& request : files) {
        loaded &= request.IsFinished() ? 1 : 0;
    }
    return loaded;
}

void ReleaseFiles(SlotModelFiles& files) {
    for (SlotFileRequest& request : files) {
        request.Release();
    }
}

std::shared_ptr<TextTable> TableOver(const SlotFileRequest& request) {
    if (request.Data() == nullptr || request.Size() <= 0) {
        return nullptr;
    }
    return std::shared_ptr<TextTable>(TextTable::Create(request.Data(), static_cast<uint64_t>(request.Size())));
}

const SecondaryPreset& EmptySecondaryPreset() {
    static const SecondaryPreset empty;
    return empty;
}

} // namespace

// ---- SlotFileRequest ----

bool SlotFileRequest::IsFinished() {
    if (handle == nullptr) {
        return true;
    }
    const int32_t state = handle->GetState();
    if (state == kFileLoaded) {
        return true;
    }
    if (state == kFileFailed || handle->IsFailed()) {
        if (!failureLogged) {
            LogPrint(kSlotLogChannel, "character file %s could not be loaded", path.c_str());
            failureLogged = true;
        }
        return true;
    }
    return false;
}

const uint8_t* SlotFileRequest::Data() const {
    if (handle == nullptr || handle->GetState() != kFileLoaded) {
        return nullptr;
    }
    return static_cast<const uint8_t*>(handle->GetData());
}

int64_t SlotFileRequest::Size() const {
    return Data() != nullptr ? handle->GetSize() : 0;
}

void SlotFileRequest::Release() {
    if (handle != nullptr) {
        FileLoader::GetInstance().Release(handle);
        handle->Destroy();
        handle = nullptr;
    }
    path.clear();
    failureLogged = false;
}

// ---- CharacterResourceSlots ----

CharacterResourceSlots::CharacterResourceSlots() : m_slots(new CharacterResourceSlot[kSlotCount]) {
    InstanceSlot<CharacterResourceSlots>::SetInstance(this);
}

CharacterResourceSlots::~CharacterResourceSlots() {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        Release(slot);
    }
    InstanceSlot<CharacterResourceSlots>::ClearInstance(this);
}

CharacterResourceSlots* CharacterResourceSlots::GetInstance() {
    return InstanceSlot<CharacterResourceSlots>::GetInstance();
}

CharacterResourceSlot* CharacterResourceSlots::GetSlot(int32_t slot) {
    return slot >= 0 && slot < kSlotCount ? &m_slots[slot] : nullptr;
}

const CharacterResourceSlot* CharacterResourceSlots::GetSlot(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? &m_slots[slot] : nullptr;
}

CharacterResourceSlot* CharacterResourceSlots::Checked(int32_t slot, const char* operation) {
    CharacterResourceSlot* record = GetSlot(slot);
    if (record == nullptr) {
        LogPrint(kSlotLogChannel, "%s: character slot %d is out of range", operation, slot);
    }
    return record;
}

// ---- reservation ----

int32_t CharacterResourceSlots::FindFree(int32_t start, bool reserve) {
    for (int32_t slot = start < 0 ? 0 : start; slot < kSlotCount; ++slot) {
        if (m_slots[slot].reserved == 0) {
            if (reserve && slot > 0) {
                m_slots[slot].reserved = 1;
            }
            return slot;
        }
    }
    return -1;
}

int32_t CharacterResourceSlots::FindFreeHigh() {
    const int32_t slot = FindFree(20, false);
    if (slot < 0 || slot > 58) {
        return -1;
    }
    m_slots[slot].reserved = 1;
    return slot;
}

bool CharacterResourceSlots::TryReserve(int32_t slot) {
    CharacterResourceSlot* record = GetSlot(slot);
    if (record == nullptr || record->reserved != 0) {
        return false;
    }
    record->reserved = 1;
    return true;
}

bool CharacterResourceSlots::IsReserved(int32_t slot) const {
    const CharacterResourceSlot* record = GetSlot(slot);
    return record != nullptr && record->reserved != 0;
}

// ---- requests ----

void CharacterResourceSlots::RequestSkeleton(int32_t slot, const std::string& name, const std::string& path) {
    CharacterResourceSlot* s = Checked(slot, "RequestSkeleton");
    if (s == nullptr || path.empty() || s->skeleton.Exists()) {
        return;
    }
    RequestInto(s->skeleton, path);
    CopyFixedText(s->name, name);
}

void CharacterResourceSlots::RequestMotionPackage(int32_t slot, const std::string& path) {
    if (CharacterResourceSlot* s = Checked(slot, "RequestMotionPackage")) {
        RequestInto(s->motionPackage, path);
    }
}

void CharacterResourceSlots::RequestLipMotion(int32_t slot, const std::string& path) {
    if (CharacterResourceSlot* s = Checked(slot, "RequestLipMotion")) {
        RequestInto(s->lipMotion, path);
    }
}

void CharacterResourceSlots::RequestTailMotion(int32_t slot, const std::string& path) {
    if (CharacterResourceSlot* s = Checked(slot, "RequestTailMotion")) {
        RequestInto(s->tailMotion, path);
    }
}

void CharacterResourceSlots::RequestWingMotion(int32_t slot, const std::string& path) {
    if (CharacterResourceSlot* s = Checked(slot, "RequestWingMotion")) {
        RequestInto(s->wingMotion, path);
    }
}

void CharacterResourceSlots::RequestMainPartFile(int32_t slot, const std::string& pattern, int32_t which,
                                                 const std::string& path) {
    CharacterResourceSlot* s = Checked(slot, "RequestMainPartFile");
    if (s == nullptr || pattern.empty() || which < 0 || which > 2 || path.empty()) {
        return;
    }
    RequestInto(s->mainParts[pattern][static_cast<size_t>(which)], path);
}

void CharacterResourceSlots::RequestPartGroupFile(int32_t slot, const std::string& group, const std::string& pattern,
                                                  int32_t which, const std::string& path) {
    CharacterResourceSlot* s = GetSlot(slot);
    if (s == nullptr || group.empty() || pattern.empty() || which < 0 || which > 2 || path.empty()) {
        return;
    }
    RequestInto(s->partGroups[group][pattern][static_cast<size_t>(which)], path);
}

void CharacterResourceSlots::RequestLipSyncKeys(int32_t slot, const std::string& path, bool replace) {
    CharacterResourceSlot* s = Checked(slot, "RequestLipSyncKeys");
    if (s == nullptr) {
        return;
    }
    if (!replace) {
        if (!s->lipSyncKeys.Exists() && !path.empty() && FileExists(path)) {
            RequestInto(s->lipSyncKeys, path);
        }
        return;
    }
    s->lipSyncKeys.Release();
    if (path.empty()) {
        return;
    }
    if (FileExists(path)) {
        RequestInto(s->lipSyncKeys, path);
    }
    s->lipSync.reset();
}

void CharacterResourceSlots::RequestSpriteSet(int32_t slot, const std::string& spritePath, int32_t battle) {
    CharacterResourceSlot* s = Checked(slot, "RequestSpriteSet");
    if (s == nullptr || spritePath.empty()) {
        return;
    }
    const char* chosen = battle != 0 ? kBattleSpriteLayout : kMenuSpriteLayout;
    if (s->spriteLayout.Exists() && std::strcmp(s->spriteLayoutPath, chosen) != 0) {
        s->spriteLayout.Release();
        s->checkedLayout.reset();
        TexturePack::Destroy(s->spriteTextures);
        s->spriteTextures = nullptr;
    }
    if (!s->spriteLayout.Exists()) {
        CopyFixedText(s->spriteLayoutPath, chosen);
        RequestInto(s->spriteLayout, chosen);
        TexturePack::Destroy(s->spriteTextures);
        s->spriteTextures = LoadFaceTexturePack(spritePath);
        s->reserved = 1;
    }
}

void CharacterResourceSlots::RequestExtraMotions(int32_t slot) {
    CharacterResourceSlot* s = Checked(slot, "RequestExtraMotions");
    if (s == nullptr) {
        return;
    }
    for (auto& [path, entry] : s->extraMotions) {
        RequestInto(entry.request, path);
    }
    s->reserved = 1;
}

void CharacterResourceSlots::RegisterExtraMotion(int32_t slot, const std::string& path) {
    if (CharacterResourceSlot* s = Checked(slot, "RegisterExtraMotion")) {
        s->extraMotions.try_emplace(path);
    }
}

void CharacterResourceSlots::LoadTechniqueTextures(int32_t slot, const std::string& path) {
    CharacterResourceSlot* s = Checked(slot, "LoadTechniqueTextures");
    if (s == nullptr || s->techniqueTextures != nullptr || path.empty()) {
        return;
    }
    // The add-on override of the current language applies inside OpenSync.
    std::unique_ptr<FileHandle, void (*)(FileHandle*)> file(FileHandle::Create(),
                                                            [](FileHandle* h) { if (h) h->Destroy(); });
    s->techniqueTextures = TexturePack::Create();
    if (file == nullptr || s->techniqueTextures == nullptr) {
        return;
    }
    if (file->OpenSync(path.c_str(), kRequestFlags, nullptr, 0) == 1 && file->GetSize() > 0) {
        s->techniqueTextures->Load(file->GetData(), static_cast<size_t>(file->GetSize()));
    } else {
        LogPrint(kSlotLogChannel, "technique textures %s could not be read", path.c_str());
    }
    file->Close();
}

void CharacterResourceSlots::SetKiBlastKind(int32_t slot, const std::string& text) {
    CharacterResourceSlot* s = Checked(slot, "SetKiBlastKind");
    if (s == nullptr) {
        return;
    }
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            value = 0;
            break;
        }
        value = value * 10 + (c - '0');
        if (value > 11) {
            value = 12; // stays out of range however many digits follow
        }
    }
    s->kiBlastKind = value >= 0 && value <= 11 ? value : 0;
}

int32_t CharacterResourceSlots::GetKiBlastKind(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->kiBlastKind : 0;
}

// ---- building ----

void CharacterResourceSlots::BuildMotionTable(int32_t slot) {
    CharacterResourceSlot* s = Checked(slot, "BuildMotionTable");
    if (s == nullptr) {
        return;
    }
    if (!s->motionTable) {
        s->motionTable = TableOver(s->motionPackage);
    }
    if (!s->tailMotionTable) {
        s->tailMotionTable = TableOver(s->tailMotion);
    }
    if (!s->wingMotionTable) {
        s->wingMotionTable = TableOver(s->wingMotion);
    }
}

void CharacterResourceSlots::BuildExtraMotionTables(int32_t slot) {
    CharacterResourceSlot* s = Checked(slot, "BuildExtraMotionTables");
    if (s == nullptr) {
        return;
    }
    for (auto& [path, entry] : s->extraMotions) {
        if (entry.request.Exists() && !entry.table) {
            entry.table = TableOver(entry.request);
        }
    }
}

void CharacterResourceSlots::BuildLipMotionPlayer(int32_t slot) {
    CharacterResourceSlot* s = Checked(slot, "BuildLipMotionPlayer");
    if (s == nullptr || !s->lipMotion.Exists() || s->lipMotion.Data() == nullptr) {
        return;
    }
    MotionPlayer* player =
        MotionPlayer::Create(s->lipMotion.Data(), static_cast<uint64_t>(s->lipMotion.Size()));
    s->lipMotionPlayer = player != nullptr ? std::shared_ptr<MotionPlayer>(player, MotionPlayer::Destroy) : nullptr;
}

void CharacterResourceSlots::BuildLipSync(int32_t slot) {
    CharacterResourceSlot* s = Checked(slot, "BuildLipSync");
    if (s == nullptr) {
        return;
    }
    if (s->lipSyncKeys.Exists() && s->lipSyncKeys.Size() <= 0) {
        return;
    }
    s->lipSync = std::make_shared<LipSync>();
    if (s->lipSyncKeys.Exists()) {
        s->lipSync->SetKeyImage(const_cast<uint8_t*>(s->lipSyncKeys.Data()),
                                static_cast<size_t>(s->lipSyncKeys.Size()));
    }
    s->lipSync->Bind(GetLipMotionPlayer(slot), s->lipMotion.Data(), static_cast<uint64_t>(s->lipMotion.Size()));
}

void CharacterResourceSlots::SetAuraInfo(int32_t slot, int32_t teamPosition, const std::string& characterName,
                                         int32_t variant, int32_t subVariant) {
    if (Checked(slot, "SetAuraInfo") == nullptr) {
        return;
    }
    m_auraInfos[static_cast<size_t>(slot)] = SlotAuraInfo{teamPosition, characterName, variant, subVariant};
}

const SlotAuraInfo* CharacterResourceSlots::GetAuraInfo(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? &m_auraInfos[static_cast<size_t>(slot)] : nullptr;
}

void CharacterResourceSlots::CreateAura(int32_t slot) {
    CharacterResourceSlot* s = Checked(slot, "CreateAura");
    if (s == nullptr || s->aura) {
        return;
    }
    const SlotAuraInfo& info = m_auraInfos[static_cast<size_t>(slot)];
    if (info.teamPosition < 0) {
        return;
    }
    s->aura = std::make_shared<CharacterAura>();
    s->aura->Setup(slot <= 8 ? 0 : 1, info.characterName, info.variant, info.subVariant, info.teamPosition);
    s->aura->level = 0.0f;
    s->aura->opacity = 0.75f;
    s->aura->Start();
}

void CharacterResourceSlots::CreateAttachedEffects(int32_t slot, const std::string& effectPath,
                                                   const std::vector<CharacterEffectEntry>& entries) {
    CharacterResourceSlot* s = Checked(slot, "CreateAttachedEffects");
    if (s == nullptr || s->attachedEffects) {
        return;
    }
    auto set = std::make_shared<AttachedEffectSet>();
    if (SharedFileCache* cache = SharedFileCache::GetInstance()) {
        SharedFile file;
        set->package = cache->Acquire(file, effectPath, false);
    }
    set->packagePath = effectPath;
    set->bindings = entries;
    s->attachedEffects = std::move(set);
}

int32_t CharacterResourceSlots::SetupHeadParts(int32_t slot, int32_t a, int32_t b) {
    CharacterResourceSlot* s = Checked(slot, "SetupHeadParts");
    if (s == nullptr) {
        return 0;
    }
    if (!s->headParts) {
        s->headParts = std::make_shared<HeadAccessoryModel>();
    }
    return s->headParts->Load(a, b);
}

void CharacterResourceSlots::SetupChampionBelt(int32_t slot, int32_t a, int32_t b, int32_t c) {
    CharacterResourceSlot* s = Checked(slot, "SetupChampionBelt");
    if (s == nullptr) {
        return;
    }
    if (!s->championBelt) {
        s->championBelt = std::make_shared<ChampionBeltModel>();
    }
    s->championBelt->Load(a, b, c);
}

void CharacterResourceSlots::SetupHeroSwitch(int32_t slot, const std::string& path) {
    CharacterResourceSlot* s = Checked(slot, "SetupHeroSwitch");
    if (s == nullptr || s->heroSwitchEnabled != 1) {
        return;
    }
    if (!s->heroSwitch) {
        s->heroSwitch = std::make_shared<HeroSwitchModel>();
    }
    s->heroSwitch->Load(path);
}

void CharacterResourceSlots::EnableHeroSwitch(int32_t slot) {
    if (CharacterResourceSlot* s = Checked(slot, "EnableHeroSwitch")) {
        s->heroSwitchEnabled = 1;
    }
}

void CharacterResourceSlots::SetSecondary(int32_t slot, std::shared_ptr<void> object) {
    if (CharacterResourceSlot* s = GetSlot(slot)) {
        s->secondary = std::move(object);
    }
}

std::shared_ptr<void> CharacterResourceSlots::GetSecondary(int32_t slot, const CharacterRig* rig) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    if (s == nullptr || rig != nullptr) {
        // A rig whose description carries secondary data makes its own object when it builds.
        return nullptr;
    }
    return s->secondary;
}

void CharacterResourceSlots::PrepareSecondaryPresets() {
    if (!m_secondaryPresets.empty()) {
        return;
    }
    SecondaryPresetTable table;
    if (!table.Load(kSecondaryPresetsPath)) {
        return;
    }
    m_presetStore = std::move(table.presets);
    // A pair whose preset the table lacks stays in the map with no preset (the empty one is used).
    for (const auto& [name, index] : table.skeletons) {
        const bool known = index >= 0 && static_cast<size_t>(index) < m_presetStore.size();
        m_secondaryPresets[name] = known ? m_presetStore[static_cast<size_t>(index)].get() : nullptr;
    }
}

const SecondaryPreset& CharacterResourceSlots::FindSecondaryPreset(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    if (s == nullptr) {
        LogPrint(kSlotLogChannel, "FindSecondaryPreset: character slot %d is out of range", slot);
        return EmptySecondaryPreset();
    }
    const auto found = m_secondaryPresets.find(SkeletonPresetName(s->skeleton.path));
    return found != m_secondaryPresets.end() && found->second != nullptr ? *found->second : EmptySecondaryPreset();
}

// ---- loaded tests ----

int32_t CharacterResourceSlots::IsSkeletonLoaded(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr && s->skeleton.IsFinished() ? 1 : 0;
}

int32_t CharacterResourceSlots::IsMotionLoaded(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    if (s == nullptr) {
        return 0;
    }
    int32_t loaded = s->motionPackage.IsFinished() ? 1 : 0;
    for (auto& [path, entry] : s->extraMotions) {
        loaded &= entry.request.IsFinished() ? 1 : 0;
    }
    return loaded;
}

int32_t CharacterResourceSlots::AreMainPartsLoaded(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    if (s == nullptr) {
        return 0;
    }
    int32_t loaded = 1;
    for (auto& [pattern, files] : s->mainParts) {
        loaded &= AllFinished(files);
    }
    return loaded;
}

int32_t CharacterResourceSlots::ArePartGroupsLoaded(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    if (s == nullptr) {
        return 0;
    }
    int32_t loaded = 1;
    for (auto& [group, patterns] : s->partGroups) {
        for (auto& [pattern, files] : patterns) {
            loaded &= AllFinished(files);
        }
    }
    return loaded;
}

int32_t CharacterResourceSlots::IsLipMotionLoaded(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr && s->lipMotion.IsFinished() ? 1 : 0;
}

int32_t CharacterResourceSlots::IsLipSyncLoaded(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr && s->lipSyncKeys.IsFinished() ? 1 : 0;
}

int32_t CharacterResourceSlots::IsTailMotionLoaded(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr && s->tailMotion.IsFinished() ? 1 : 0;
}

int32_t CharacterResourceSlots::IsWingMotionLoaded(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr && s->wingMotion.IsFinished() ? 1 : 0;
}

// ---- getters ----

std::shared_ptr<MotionPlayer> CharacterResourceSlots::GetLipMotionPlayer(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->lipMotionPlayer : nullptr;
}

std::shared_ptr<LipSync> CharacterResourceSlots::GetLipSync(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->lipSync : nullptr;
}

std::shared_ptr<CharacterAura> CharacterResourceSlots::GetAura(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->aura : nullptr;
}

std::shared_ptr<AttachedEffectSet> CharacterResourceSlots::GetAttachedEffects(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->attachedEffects : nullptr;
}

std::shared_ptr<HeadAccessoryModel> CharacterResourceSlots::GetHeadParts(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->headParts : nullptr;
}

std::shared_ptr<ChampionBeltModel> CharacterResourceSlots::GetChampionBelt(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->championBelt : nullptr;
}

std::shared_ptr<HeroSwitchModel> CharacterResourceSlots::GetHeroSwitch(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->heroSwitch : nullptr;
}

std::shared_ptr<TextTable> CharacterResourceSlots::GetMotionTable(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->motionTable : nullptr;
}

const LayoutFileResource* CharacterResourceSlots::GetSpriteLayout(int32_t slot) const {
    // The checked layout is made on the first look after the package has arrived.
    CharacterResourceSlot* s = const_cast<CharacterResourceSlots*>(this)->GetSlot(slot);
    if (s == nullptr) {
        return nullptr;
    }
    if (!s->checkedLayout && s->spriteLayout.Data() != nullptr) {
        const uint8_t* data = s->spriteLayout.Data();
        s->checkedLayout = std::make_unique<LayoutFileResource>(
            std::vector<uint8_t>(data, data + s->spriteLayout.Size()), s->spriteLayout.path);
    }
    return s->checkedLayout.get();
}

TexturePack* CharacterResourceSlots::GetSpriteTextures(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->spriteTextures : nullptr;
}

TexturePack* CharacterResourceSlots::GetTechniqueTextures(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->techniqueTextures : nullptr;
}

SlotFileRequest* CharacterResourceSlots::GetTailPackage(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? &s->tailMotion : nullptr;
}

SlotMotionEntry* CharacterResourceSlots::FindExtraMotion(int32_t slot, const std::string& path) {
    CharacterResourceSlot* s = GetSlot(slot);
    if (s == nullptr) {
        return nullptr;
    }
    auto found = s->extraMotions.find(path);
    return found != s->extraMotions.end() ? &found->second : nullptr;
}

SlotModelFiles* CharacterResourceSlots::GetMainPartFiles(int32_t slot, int32_t n) {
    CharacterResourceSlot* s = Checked(slot, "GetMainPartFiles");
    if (s == nullptr || n < 0 || static_cast<size_t>(n) >= s->mainParts.size()) {
        return nullptr;
    }
    return &std::next(s->mainParts.begin(), n)->second;
}

SlotModelFiles* CharacterResourceSlots::GetPartGroupFiles(int32_t slot, int32_t g, int32_t n) {
    CharacterResourceSlot* s = Checked(slot, "GetPartGroupFiles");
    if (s == nullptr || g < 0 || static_cast<size_t>(g) >= s->partGroups.size()) {
        return nullptr;
    }
    auto& patterns = std::next(s->partGroups.begin(), g)->second;
    if (n < 0 || static_cast<size_t>(n) >= patterns.size()) {
        return nullptr;
    }
    return &std::next(patterns.begin(), n)->second;
}

void CharacterResourceSlots::SetAura(int32_t slot, std::shared_ptr<CharacterAura> aura) {
    if (CharacterResourceSlot* s = GetSlot(slot)) {
        s->aura = std::move(aura);
    }
}

void CharacterResourceSlots::SetLipSync(int32_t slot, std::shared_ptr<LipSync> lipSync) {
    if (CharacterResourceSlot* s = GetSlot(slot)) {
        s->lipSync = std::move(lipSync);
    }
}

void CharacterResourceSlots::SetHeroSwitch(int32_t slot, std::shared_ptr<HeroSwitchModel> heroSwitch) {
    if (CharacterResourceSlot* s = GetSlot(slot)) {
        s->heroSwitch = std::move(heroSwitch);
    }
}

void CharacterResourceSlots::SetModel(int32_t slot, std::shared_ptr<CharacterRig> rig) {
    if (CharacterResourceSlot* s = GetSlot(slot)) {
        s->rig = std::move(rig);
    }
}

CharacterRig* CharacterResourceSlots::GetModel(int32_t slot) const {
    const CharacterResourceSlot* s = GetSlot(slot);
    return s != nullptr ? s->rig.get() : nullptr;
}

// ---- release ----

void CharacterResourceSlots::ReleaseShared(CharacterResourceSlot& s) {
    s.secondary.reset();
    s.aura.reset();
    s.attachedEffects.reset();
    s.headParts.reset();
    s.championBelt.reset();
    s.heroSwitch.reset();
}

void CharacterResourceSlots::ReleaseLipSync(CharacterResourceSlot& s) {
    s.lipSyncKeys.Release();
    s.lipSync.reset();
}

void CharacterResourceSlots::ReleaseSpriteResources(CharacterResourceSlot& s) {
    s.spriteLayout.Release();
    s.checkedLayout.reset();
    TexturePack::Destroy(s.spriteTextures);
    s.spriteTextures = nullptr;
    TexturePack::Destroy(s.techniqueTextures);
    s.techniqueTextures = nullptr;
}

void CharacterResourceSlots::ReleaseMotions(CharacterResourceSlot& s) {
    s.lipMotion.Release();
    s.lipMotionPlayer.reset();
    s.tailMotion.Release();
    s.tailMotionTable.reset();
    s.wingMotion.Release();
    s.wingMotionTable.reset();
    s.motionPackage.Release();
    s.motionTable.reset();
    for (auto& [path, entry] : s.extraMotions) {
        entry.request.Release();
        entry.table.reset();
    }
    s.extraMotions.clear();
}

void CharacterResourceSlots::ReleaseModelFiles(CharacterResourceSlot& s) {
    for (auto& [pattern, files] : s.mainParts) {
        ReleaseFiles(files);
    }
    s.mainParts.clear();
    for (auto& [group, patterns] : s.partGroups) {
        for (auto& [pattern, files] : patterns) {
            ReleaseFiles(files);
        }
        patterns.clear();
    }
    s.partGroups.clear();
    s.skeleton.Release();
}

void CharacterResourceSlots::ClearAuraInfo(int32_t slot) {
    m_auraInfos[static_cast<size_t>(slot)] = SlotAuraInfo{};
}

void CharacterResourceSlots::Release(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    if (s == nullptr) {
        return;
    }
    ReleaseShared(*s);
    ReleaseLipSync(*s);
    std::memset(s->spriteLayoutPath, 0, sizeof(s->spriteLayoutPath));
    ReleaseSpriteResources(*s);
    ReleaseMotions(*s);
    ReleaseModelFiles(*s);
    s->reserved = 0;
    s->heroSwitchEnabled = 0;
    std::memset(s->name, 0, sizeof(s->name));
    s->rig.reset();
    ClearAuraInfo(slot);
}

void CharacterResourceSlots::ReleaseModelResources(int32_t slot) {
    CharacterResourceSlot* s = GetSlot(slot);
    if (s == nullptr) {
        return;
    }
    ReleaseShared(*s);
    ReleaseLipSync(*s);
    ReleaseMotions(*s);
    ReleaseModelFiles(*s);
    ClearAuraInfo(slot);
}

void CharacterResourceSlots::ReleaseAll() {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        Release(slot);
    }
    m_secondaryPresets.clear();
    m_presetStore.clear();
}

// ---- character model set service ----

CharacterModelSetService::CharacterModelSetService() {
    InstanceSlot<CharacterModelSetService>::SetInstance(this);
}

CharacterModelSetService::~CharacterModelSetService() {
    InstanceSlot<CharacterModelSetService>::ClearInstance(this);
}

CharacterModelSetService* CharacterModelSetService::GetInstance() {
    return InstanceSlot<CharacterModelSetService>::GetInstance();
}

void CharacterModelSetService::Acquire(int32_t characterCode) {
    ++m_sets[characterCode];
}

void CharacterModelSetService::Release(int32_t characterCode) {
    auto found = m_sets.find(characterCode);
    if (found != m_sets.end() && --found->second <= 0) {
        m_sets.erase(found);
    }
}

int32_t CharacterModelSetService::ReferenceCount(int32_t characterCode) const {
    auto found = m_sets.find(characterCode);
    return found != m_sets.end() ? found->second : 0;
}

} // namespace Vantor::Velk
