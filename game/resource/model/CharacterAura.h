#pragma once
// The aura of a character: glowing particle sheets rising along the body (two "Back Aura" layers)
// and sparks in front ("Front Aura"), coloured and scaled by a level, with a short burst when the
// character powers up. The aura finds its row of the aura table by the character's name and two
// variant numbers, loads an aura package and a spark package of particle files with their material
// sets and texture packs, creates three emitter instances in the aura pools and each frame places
// them on 22 named bones of the character's skeleton. The form flag handlers also drive the colour
// pairs, intensity, running flag and burst effect below. Main thread only.
//
// Aura table file (little-endian): row count N (i32), row stride S (i32), then N rows of S bytes
// from offset 8. Row (156 bytes): name (32 bytes, NUL-terminated), variant (i32 at 32; -1 any),
// sub-variant (i32 at 36), six intensity levels (f32 at 40), six opacity levels (f32 at 64), aura
// package name (32 bytes at 92), spark package name (32 bytes at 124). Rows are copied min(S, 156)
// bytes each, and only whole rows inside the file; a missing table leaves every aura inactive.

#include "engine/core/Matrix44.h"
#include "game/battle/BattleEffect.h"
#include "game/resource/model/AuraDefinition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class MaterialSet;
class TexturePack;
namespace Kestra {
class EmDrawContext;
class EmpImage;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

class CharacterRig;
class FileHandle;
struct Aura;

struct AuraTableRow {
    char name[32] = {};
    int32_t variant = 0;
    int32_t subVariant = 0;
    float intensityLevels[6] = {};
    float opacityLevels[6] = {};
    int32_t reserved = 0;
    char auraPackage[32] = {};
    char sparkPackage[32] = {};
};
static_assert(sizeof(AuraTableRow) == 156);

class AuraTable {
public:
    static constexpr const char* kPath = "resource/Battle/character/aura/system/QVCharAuraTbl.dat";
    static constexpr size_t kRowBytes = 156;

    // The table all auras share (loaded on first use).
    static AuraTable& Get();

    // Reads the file once: true when it was read (a missing file leaves no rows, logged).
    bool Load();
    // Rows from an in-memory image (the file's bytes).
    void LoadImage(const uint8_t* data, size_t size);
    void Unload();
    bool IsLoaded() const { return m_loaded; }

    // The row of (key, variant, sub-variant) or -1: an exact variant first (the first with the
    // sub-variant too), else a wildcard (-1) row, the first with the sub-variant preferred.
    int32_t Find(const std::string& key, int32_t variant, int32_t subVariant) const;
    std::string GetAuraPackage(int32_t row) const;
    std::string GetSparkPackage(int32_t row) const;
    const AuraTableRow* GetRow(int32_t row) const;
    size_t RowCount() const { return m_rows.size(); }

private:
    std::vector<AuraTableRow> m_rows;
    bool m_loaded = false;
};

// The process-wide aura switch: 1 at start; the game root sets it from the graphics settings.
uint8_t& AuraSwitch();

class CharacterAura {
public:
    // Two colours (r, g, b, a each).
    using ColourPair = std::array<std::array<float, 4>, 2>;

    static constexpr const char* kFolder = "resource/Battle/character/aura";
    static constexpr int32_t kBodyPointCount = 22;
    static constexpr int32_t kParticleSlots = 8;
    static constexpr int32_t kBoostEffect = 33;
    static constexpr int32_t kBoostCue = 28;

    CharacterAura();
    virtual ~CharacterAura();
    CharacterAura(const CharacterAura&) = delete;
    CharacterAura& operator=(const CharacterAura&) = delete;

    // Finds the row and loads the packages; the aura stays inactive when there is no row, the row
    // names no package or a package yields no particle file.
    void Setup(int32_t side, const std::string& characterName, int32_t variant, int32_t subVariant,
               int32_t position);
    // Creates the emitter instances (when active).
    void Start();
    // Once per frame: body points from the character's bones (offset by the world position), level,
    // opacity, scale, boost decay, colours and flicker, then the emitters advance.
    void Update(CharacterRig* character, const Vector4& position);
    // Draws the layers around the character's waist.
    void Draw(CharacterRig* character, Kestra::EmDrawContext& context);
    void Boost(bool playVoice, int32_t value);
    void StopBoost();
    // Stops and frees everything and resets (when active).
    void Release();
    void Reset();

    // When the aura is enabled (form flags): not running, effect colours 0, intensity 1.0, restart
    // counter -1, and the burst effect killed.
    void Stop();

    // What the tests and the users read.
    bool IsActive() const { return m_active != 0; }
    bool IsBoosting() const { return m_boosting != 0; }
    int32_t GetRow() const { return m_row; }
    int32_t GetGroupId() const { return m_groupId; }
    float GetBoostLevel() const { return m_boostLevel; }
    float GetBoostOpacity() const { return m_boostOpacity; }
    float GetBoostScale() const { return m_boostScale; }
    int32_t GetLastBoostValue() const { return m_lastBoostValue; }
    float GetEffectiveLevel() const { return m_effectiveLevel; }
    float GetEffectiveOpacity() const { return m_effectiveOpacity; }
    const uint8_t* GetParticleData(int32_t slot) const;
    size_t GetParticleSize(int32_t slot) const;
    MaterialSet* GetAuraMaterials() const { return m_auraMaterials; }
    MaterialSet* GetSparkMaterials() const { return m_sparkMaterials; }
    Aura* GetInstance(int32_t layer) const;
    const AuraDefinition& GetDescription(int32_t layer) const { return m_descriptions[layer]; }
    const Vector4& GetBodyPoint(int32_t i) const { return m_bodyPoints[i]; }
    EffectHandle GetBoostEffect() const { return m_boostEffect; }
    float GetFlicker(int32_t layer) const { return m_flicker[layer]; }
    const std::array<float, 6>& GetIntensityLevels() const { return m_intensityLevels; }
    const std::array<float, 6>& GetOpacityLevels() const { return m_opacityLevels; }

    // Values the users set (level, opacity, scale) and toggle.
    float level = 0.0f;
    float opacity = 0.0f;
    float scale = 1.0f;
    int32_t visible = 1;
    int32_t suppressed = 0;
    int32_t updateEnable = 1;
    int32_t drawEnable = 1;

    // The form flag handlers' view: colour pairs, intensity, running flag, restart counter, enabled
    // flag, burst effect (0 none) and the team's hold.
    ColourPair normal{};
    ColourPair raised{};
    ColourPair burst{};
    ColourPair current{};
    ColourPair effect{};
    float intensity = 1.0f;
    int32_t running = 0;
    int32_t restartCounter = 0;
    int32_t enabled = 0;
    uint64_t burstEffect = 0;
    int32_t held = 0;

private:
    struct ParticleFile {
        std::vector<uint8_t> bytes;
        std::unique_ptr<Kestra::EmpImage> image;
    };

    bool LoadPackage(const std::string& folder, const std::string& name, bool spark);
    bool LoadParticleFile(int32_t slot, const std::string& path, bool patch);
    void ReleaseGpuResources();
    void ClearFrameState();
    void Shape();
    void Animate();
    bool HasFrontRecord() const;
    void KillBoostEffect();

    Matrix44 m_transform = Matrix44::Identity();
    Matrix44 m_savedTransform = Matrix44::Identity();
    int32_t m_row = -1;
    int32_t m_side = 0;
    int32_t m_position = 0;
    int32_t m_groupId = 0;
    std::array<ParticleFile, kParticleSlots> m_files;
    MaterialSet* m_auraMaterials = nullptr;
    TexturePack* m_auraTextures = nullptr;
    MaterialSet* m_sparkMaterials = nullptr;
    TexturePack* m_sparkTextures = nullptr;
    std::array<int32_t, kBodyPointCount> m_boneIndices{};
    std::array<Vector4, kBodyPointCount> m_bodyPoints{};
    int32_t m_active = 0;
    std::array<float, 6> m_intensityLevels{};
    std::array<float, 6> m_opacityLevels{};
    float m_effectiveLevel = 0.0f;
    float m_effectiveOpacity = 0.0f;
    float m_flicker[2] = {};
    std::array<AuraDefinition, 3> m_descriptions;
    float m_boostScale = 1.0f;
    float m_boostLevel = 0.0f;
    float m_boostOpacity = 0.0f;
    int32_t m_boosting = 0;
    EffectHandle m_boostEffect = 0;
    int32_t m_lastBoostValue = -1;
};

} // namespace Vantor::Velk
