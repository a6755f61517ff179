#pragma once
// The registry of named 2D sprite packages: a caller names a package ("Menu/sprite/menu_sprite", no
// "resource/" and no extension), gets an id (8 or more), polls it until ready, reads the package's
// layouts through the id and releases it. Packages are shared and counted. One instance
// (GetInstance) while it exists. Main thread only.

#include "engine/graphics/EmbContainer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor {
class TexturePack;
} // namespace Vantor

namespace Vantor::Velk {

class FileHandle;

// One package's files and the entries built from them. Kind 0: an EMB main file of layout blocks and
// EMB texture files; kind 1: one layout file (".ems").
class ResourcePackage {
public:
    enum class Step : int32_t { Created = 0, Loading = 1, Building = 2, Ready = 3, Failed = -1 };

    struct Layout {
        const uint8_t* data = nullptr; // points into the main file; null = no layout (or a bad one)
        uint32_t size = 0;
        Vantor::TexturePack* textures = nullptr; // the layout's textures, owned by the package; may be null
    };

    ResourcePackage(std::string name, int32_t kind);
    ~ResourcePackage();
    ResourcePackage(const ResourcePackage&) = delete;
    ResourcePackage& operator=(const ResourcePackage&) = delete;

    // Chooses and requests the files (only at step Created). Asynchronous: step Loading. Synchronous:
    // reads them at once and builds (step Ready, or Failed when the main or common file is unreadable).
    void StartLoad(bool async);
    // Advances a loading package. A main or common texture file that fails makes the package Failed
    // (finished, with no layouts); a failed language texture file falls back to the common textures.
    void Update();

    const std::string& Name() const { return m_name; }
    int32_t Kind() const { return m_kind; }
    Step GetStep() const { return m_step; }
    bool IsReady() const { return m_step == Step::Ready; }
    bool IsFinished() const { return m_step == Step::Ready || m_step == Step::Failed; }

    size_t LayoutCount() const { return m_layouts.size(); }
    // Layout index; an index past the entries reads as no layout and no textures.
    const Layout& GetLayout(size_t index) const;

private:
    void Build();
    // Turns every layout that fails the layout check into no layout, with a log line.
    void CheckLayouts();
    void ReleaseFiles();

    std::string m_name;
    int32_t m_kind;
    Step m_step = Step::Created;
    FileHandle* m_mainFile = nullptr;            // owned
    FileHandle* m_commonTextureFile = nullptr;   // owned
    FileHandle* m_languageTextureFile = nullptr; // owned
    std::vector<Layout> m_layouts;
};

struct NamedResourceEntry {
    std::shared_ptr<ResourcePackage> package;
    int32_t referenceCount = 1;
    int32_t id = -1;
};

class NamedResourceRegistry {
public:
    static constexpr int32_t kNoPackage = -1;
    static constexpr int32_t kFirstId = 8;
    static constexpr uint32_t kFixedSlotCount = 6;

    // Fixed package slots.
    enum FixedSlot : uint32_t {
        kCommonWindowSprites = 0, // "common/sprite/common_sprite_win"
        kMenuCommonSprites = 1,   // "Menu/sprite/menu_sprite_cmn"
        kBattleSprites = 2,       // "Battle/sprite/battle_sprite"
        kMenuSprites = 3,         // "Menu/sprite/menu_sprite"
        kTechniqueSprites = 4,    // "Battle/waza/sprite/BW_WAZA_CMN"
        kTitleSprites = 5,        // "mox7/common/mox7_common_sprite"
    };
    struct FixedPackage {
        const char* name;
        int32_t kind;
    };
    static const std::array<FixedPackage, kFixedSlotCount>& FixedPackages();

    NamedResourceRegistry();
    virtual ~NamedResourceRegistry();
    NamedResourceRegistry(const NamedResourceRegistry&) = delete;
    NamedResourceRegistry& operator=(const NamedResourceRegistry&) = delete;

    static NamedResourceRegistry* GetInstance();

    // Adds a reference to the named package, loading it under a new id when the name is new (a
    // non-zero low byte of flags loads asynchronously). `kind` is used only for a new name.
    int32_t Acquire(const std::string& name, uint32_t flags, int32_t kind);
    // Drops one reference; the package is forgotten at 0. -1 and unknown ids are ignored.
    void Release(int32_t id);
    // The id of a registered name, or -1.
    int32_t FindId(const std::string& name) const;
    // True when the id's package is loaded and built.
    bool IsReady(int32_t id) const;
    // True when the id's package finished loading as failed (nothing waits on it any more).
    bool IsFailed(int32_t id) const;
    std::shared_ptr<ResourcePackage> GetPackage(int32_t id) const;
    // The package of a fixed slot 0..5 (empty for a larger slot or an unheld slot), as a weak reference.
    std::weak_ptr<ResourcePackage> GetFixedPackage(uint32_t slot) const;
    // The card mask texture ("resource/mox7/card/mask.dds", loaded when the registry is made): a pack
    // of one texture, or empty (logged) when the file is missing or not an image.
    TexturePack* GetCardMask() const { return m_cardMask; }
    // After a change of language: every fixed slot but 1 whose package is ready is released and
    // acquired again (asynchronously, under a new id).
    void ReloadFixedPackages();
    // Advances every loading package; finished ones (ready or failed) leave the pending list.
    void UpdatePending();
    // Number of packages still loading; 0 when idle.
    size_t PendingCount() const { return m_pending.size(); }
    // Number of registered ids.
    size_t Count() const { return m_entries.size(); }

    // Held ids of the fixed slots (-1 when not held). Screens read and write them directly.
    int32_t& FixedId(uint32_t slot) { return m_fixedIds.at(slot); }
    int32_t FixedId(uint32_t slot) const { return m_fixedIds.at(slot); }

private:
    int32_t NextId();

    std::unordered_map<int32_t, std::shared_ptr<NamedResourceEntry>> m_entries;
    std::vector<std::shared_ptr<NamedResourceEntry>> m_pending;
    int32_t m_lastId = -1;
    std::array<int32_t, kFixedSlotCount> m_fixedIds{-1, -1, -1, -1, -1, -1};
    TexturePack* m_cardMask = nullptr; // owned
};

} // namespace Vantor::Velk
