#pragma once
// Character resource slots and the character model set service. The slots keep, for up to 64
// characters at a time, the file requests and the runtime objects that every rig of the character
// shares: skeleton, motion packages and their name tables, body and part-group model files, lip
// motion and mouth keys, sprite layout and textures, aura, attached effects, accessory models and
// secondary motion. Callers reserve a slot, a rig fills it through the request operations, polls
// the loaded tests and builds the shared objects; Release frees the slot. The game root creates and
// deletes both objects. Main thread only.
//
// An index outside 0..63 makes every operation do nothing and answer its empty result; the
// operations that treat such an index as a caller's mistake also log it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor {
class MotionPlayer;
class TexturePack;
} // namespace Vantor

namespace Vantor::Velk {

class AttachedEffectSet;
class ChampionBeltModel;
class CharacterAura;
class CharacterRig;
class FileHandle;
class HeadAccessoryModel;
class HeroSwitchModel;
class LayoutFileResource;
class LipSync;
class SharedFileEntry;
class TextTable;
struct CharacterEffectEntry;
struct SecondaryPreset;

// One file request of a slot: the handle (owned, flags 0x4000) and the path it was made for.
struct SlotFileRequest {
    FileHandle* handle = nullptr;
    std::string path;
    bool failureLogged = false;

    bool Exists() const { return handle != nullptr; }
    // Loaded (state 6), or failed: a failed request counts as finished (logged once with its path),
    // so that nothing waits on it for ever. A missing request counts as loaded.
    bool IsFinished();
    // Data and size of a loaded request (null and 0 otherwise).
    const uint8_t* Data() const;
    int64_t Size() const;
    void Release();
};

// Model, material and texture requests of one model pattern.
using SlotModelFiles = std::array<SlotFileRequest, 3>;

struct SlotMotionEntry {
    SlotFileRequest request;
    std::shared_ptr<TextTable> table;
};

struct CharacterResourceSlot {
    SlotFileRequest skeleton;
    SlotFileRequest motionPackage;
    std::shared_ptr<TextTable> motionTable;
    std::unordered_map<std::string, SlotMotionEntry> extraMotions;
    std::map<std::string, SlotModelFiles> mainParts;
    std::map<std::string, std::map<std::string, SlotModelFiles>> partGroups;
    SlotFileRequest lipMotion;
    std::shared_ptr<MotionPlayer> lipMotionPlayer;
    SlotFileRequest tailMotion;
    std::shared_ptr<TextTable> tailMotionTable;
    SlotFileRequest wingMotion;
    std::shared_ptr<TextTable> wingMotionTable;
    char spriteLayoutPath[64] = {};
    SlotFileRequest spriteLayout;
    TexturePack* spriteTextures = nullptr;    // owned
    TexturePack* techniqueTextures = nullptr; // owned
    SlotFileRequest lipSyncKeys;
    std::shared_ptr<LipSync> lipSync;
    std::shared_ptr<CharacterAura> aura;
    std::shared_ptr<AttachedEffectSet> attachedEffects;
    std::shared_ptr<void> secondary;
    std::shared_ptr<HeadAccessoryModel> headParts;
    std::shared_ptr<ChampionBeltModel> championBelt;
    int32_t heroSwitchEnabled = 0;
    std::shared_ptr<HeroSwitchModel> heroSwitch;
    char name[64] = {};
    int32_t kiBlastKind = 0;
    int32_t reserved = 0;

    // The checked layout made from spriteLayout once it has loaded (a bad file makes none).
    std::unique_ptr<LayoutFileResource> checkedLayout;
    // The rig that uses the slot's model (not one of the shared resources; set by its owner).
    std::shared_ptr<CharacterRig> rig;
};

// What the aura of a slot is set up with.
struct SlotAuraInfo {
    int32_t teamPosition = -1; // -1: no aura
    std::string characterName;
    int32_t variant = -1;
    int32_t subVariant = -1;
};

class CharacterResourceSlots {
public:
    static constexpr int32_t kSlotCount = 64;
    static constexpr uint32_t kRequestFlags = 0x4000;
    static constexpr const char* kBattleSpriteLayout = "resource/Battle/character/sprite/common/CHA_BT_CMN.ems";
    static constexpr const char* kMenuSpriteLayout = "resource/Menu/character/sprite/common/CHA_MN_CMN.ems";
    // The built-in secondary presets of the skeletons.
    static constexpr const char* kSecondaryPresetsPath = "resource/common/gamedata/SecondaryPresets.xml";

    CharacterResourceSlots();
    virtual ~CharacterResourceSlots();
    CharacterResourceSlots(const CharacterResourceSlots&) = delete;
    CharacterResourceSlots& operator=(const CharacterResourceSlots&) = delete;

    static CharacterResourceSlots* GetInstance();

    // Reservation. FindFree: the first slot from start whose reserved flag is clear, or -1; with
    // reserve it is marked, except slot 0 (callers that may get slot 0 mark it themselves).
    int32_t FindFree(int32_t start, bool reserve);
    // The first free slot from 20, marked; -1 when none is free or it lies above 58.
    int32_t FindFreeHigh();
    bool TryReserve(int32_t slot);
    bool IsReserved(int32_t slot) const;

    // Requests (an empty path or a request already present changes nothing).
    void RequestSkeleton(int32_t slot, const std::string& name, const std::string& path);
    void RequestMotionPackage(int32_t slot, const std::string& path);
    void RequestLipMotion(int32_t slot, const std::string& path);
    void RequestTailMotion(int32_t slot, const std::string& path);
    void RequestWingMotion(int32_t slot, const std::string& path);
    // File `which` (0 model, 1 material, 2 texture) of a body model pattern.
    void RequestMainPartFile(int32_t slot, const std::string& pattern, int32_t which, const std::string& path);
    void RequestPartGroupFile(int32_t slot, const std::string& group, const std::string& pattern, int32_t which,
                              const std::string& path);
    // Requests the mouth keys only when the file exists; with replace an earlier request goes first
    // and the lip sync object is dropped for a non-empty path.
    void RequestLipSyncKeys(int32_t slot, const std::string& path, bool replace);
    // The common battle (battle != 0) or menu layout package and the character's sprite textures;
    // a layout of the other kind is replaced, one of the same kind kept.
    void RequestSpriteSet(int32_t slot, const std::string& spritePath, int32_t battle);
    void RequestExtraMotions(int32_t slot);
    void RegisterExtraMotion(int32_t slot, const std::string& path);
    void LoadTechniqueTextures(int32_t slot, const std::string& path);
    // Decimal 0..11, any other text 0.
    void SetKiBlastKind(int32_t slot, const std::string& text);
    int32_t GetKiBlastKind(int32_t slot) const;

    // Building shared objects from loaded files.
    void BuildMotionTable(int32_t slot);
    void BuildExtraMotionTables(int32_t slot);
    void BuildLipMotionPlayer(int32_t slot);
    void BuildLipSync(int32_t slot);
    void SetAuraInfo(int32_t slot, int32_t teamPosition, const std::string& characterName, int32_t variant,
                     int32_t subVariant);
    const SlotAuraInfo* GetAuraInfo(int32_t slot) const;
    void CreateAura(int32_t slot);
    void CreateAttachedEffects(int32_t slot, const std::string& effectPath,
                               const std::vector<CharacterEffectEntry>& entries);
    int32_t SetupHeadParts(int32_t slot, int32_t a, int32_t b);
    void SetupChampionBelt(int32_t slot, int32_t a, int32_t b, int32_t c);
    void SetupHeroSwitch(int32_t slot, const std::string& path);
    void EnableHeroSwitch(int32_t slot);
    void SetSecondary(int32_t slot, std::shared_ptr<void> object);
    // Without a rig the slot's object; a rig answers empty (it makes its own from its description).
    std::shared_ptr<void> GetSecondary(int32_t slot, const CharacterRig* rig) const;
    void PrepareSecondaryPresets();
    // The built-in preset of the slot's skeleton file name, or the empty preset.
    const SecondaryPreset& FindSecondaryPreset(int32_t slot) const;
    size_t SecondaryPresetCount() const { return m_secondaryPresets.size(); }

    // Loaded tests: 1 or 0 (0 outside the slots).
    int32_t IsSkeletonLoaded(int32_t slot);
    int32_t IsMotionLoaded(int32_t slot);
    int32_t AreMainPartsLoaded(int32_t slot);
    int32_t ArePartGroupsLoaded(int32_t slot);
    int32_t IsLipMotionLoaded(int32_t slot);
    int32_t IsLipSyncLoaded(int32_t slot);
    int32_t IsTailMotionLoaded(int32_t slot);
    int32_t IsWingMotionLoaded(int32_t slot);

    // Shared getters (empty outside the slots).
    std::shared_ptr<MotionPlayer> GetLipMotionPlayer(int32_t slot) const;
    std::shared_ptr<LipSync> GetLipSync(int32_t slot) const;
    std::shared_ptr<CharacterAura> GetAura(int32_t slot) const;
    std::shared_ptr<AttachedEffectSet> GetAttachedEffects(int32_t slot) const;
    std::shared_ptr<HeadAccessoryModel> GetHeadParts(int32_t slot) const;
    std::shared_ptr<ChampionBeltModel> GetChampionBelt(int32_t slot) const;
    std::shared_ptr<HeroSwitchModel> GetHeroSwitch(int32_t slot) const;
    std::shared_ptr<TextTable> GetMotionTable(int32_t slot) const;
    // The checked sprite layout (made once the layout package has loaded), null while loading.
    const LayoutFileResource* GetSpriteLayout(int32_t slot) const;
    TexturePack* GetSpriteTextures(int32_t slot) const;
    TexturePack* GetTechniqueTextures(int32_t slot) const;
    SlotFileRequest* GetTailPackage(int32_t slot);
    SlotMotionEntry* FindExtraMotion(int32_t slot, const std::string& path);
    SlotModelFiles* GetMainPartFiles(int32_t slot, int32_t n);
    SlotModelFiles* GetPartGroupFiles(int32_t slot, int32_t g, int32_t n);
    // The whole record of a slot (null outside the slots).
    CharacterResourceSlot* GetSlot(int32_t slot);
    const CharacterResourceSlot* GetSlot(int32_t slot) const;

    // Objects their owners put into a slot directly.
    void SetAura(int32_t slot, std::shared_ptr<CharacterAura> aura);
    void SetLipSync(int32_t slot, std::shared_ptr<LipSync> lipSync);
    void SetHeroSwitch(int32_t slot, std::shared_ptr<HeroSwitchModel> heroSwitch);
    void SetModel(int32_t slot, std::shared_ptr<CharacterRig> rig);
    CharacterRig* GetModel(int32_t slot) const;
    CharacterRig* GetAnimationPlayer(int32_t slot) const { return GetModel(slot); }

    // Release.
    void Release(int32_t slot);
    // Frees the 3D resources; the slot stays reserved with its 2D resources.
    void ReleaseModelResources(int32_t slot);
    void ReleaseAll();

private:
    // The slot record, or null (logged when `log` names the operation).
    CharacterResourceSlot* Checked(int32_t slot, const char* operation);
    void ReleaseShared(CharacterResourceSlot& s);
    void ReleaseLipSync(CharacterResourceSlot& s);
    void ReleaseSpriteResources(CharacterResourceSlot& s);
    void ReleaseMotions(CharacterResourceSlot& s);
    void ReleaseModelFiles(CharacterResourceSlot& s);
    void ClearAuraInfo(int32_t slot);

    std::unique_ptr<CharacterResourceSlot[]> m_slots;
    std::array<SlotAuraInfo, kSlotCount> m_auraInfos;
    std::vector<std::unique_ptr<SecondaryPreset>> m_presetStore;
    std::map<std::string, const SecondaryPreset*> m_secondaryPresets;
};

class CharacterModelSetService {
public:
    CharacterModelSetService();
    ~CharacterModelSetService();
    CharacterModelSetService(const CharacterModelSetService&) = delete;
    CharacterModelSetService& operator=(const CharacterModelSetService&) = delete;

    static CharacterModelSetService* GetInstance();

    // Adds a reference to the model set of a character code; Release drops one (forgotten at 0).
    void Acquire(int32_t characterCode);
    void Release(int32_t characterCode);
    int32_t ReferenceCount(int32_t characterCode) const;

private:
    std::map<int32_t, int32_t> m_sets;
};

} // namespace Vantor::Velk
