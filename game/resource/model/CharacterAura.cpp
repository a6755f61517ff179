#include "game/resource/model/CharacterAura.h"

#include "engine/core/Log.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/effect/EmpImage.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/SkeletonInstance.h"
#include "engine/graphics/TexturePack.h"
#include "game/battle/BattleChara.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/EffectPackage.h"
#include "game/resource/Aura.h"
#include "game/resource/FileHandle.h"
#include "game/resource/LanguageText.h"
#include "game/resource/SoundManager.h"
#include "game/resource/model/CharacterRig.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kAuraLogChannel = "Aura";
constexpr uint32_t kFileFlags = 0x4000;
constexpr uint32_t kGroupBase = 0x4000;

// Particle node fields the aura reads and writes.
constexpr size_t kFirstNodeOffset = 0x10;
constexpr size_t kNodeFlags = 0x24;
constexpr size_t kChildCount = 0x92;
constexpr size_t kChildOffset = 0x9C;
constexpr size_t kFrontRecord = 0x134;
constexpr size_t kFirstNodeBytes = 0x138; // every field of the first node touched here
constexpr size_t kChildNodeBytes = 0x100; // every field of the child node touched here
constexpr uint16_t kPatchedNodeFlag = 0x100;

constexpr const char* kBodyBones[CharacterAura::kBodyPointCount] = {
    "WAIST", "STMC", "NECK", "HEAD", "LLEG2", "RLEG2", "LFOOT1", "RFOOT1", "LARM2", "RARM2", "LHAND",
    "RHAND", "NLF",  "NRF",  "NLA",  "NRA",   "LARM1", "RARM1",  "CHEST",  "FACE",  "NW",    "NH"};
constexpr int32_t kSegments[5][2] = {{1, 4}, {1, 5}, {4, 6}, {5, 7}, {3, 2}};

template <typename T> T Read(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

template <typename T> void Put(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

// The first node of a particle file, or null when the file has none inside it.
uint8_t* FirstNode(std::vector<uint8_t>& bytes) {
    if (bytes.size() < kFirstNodeOffset + 4) {
        return nullptr;
    }
    const uint32_t at = Read<uint32_t>(bytes.data() + kFirstNodeOffset);
    if (at == 0 || at > bytes.size() || bytes.size() - at < kFirstNodeBytes) {
        return nullptr;
    }
    return bytes.data() + at;
}

// The node's child (null when absent). `inside` tells whether a present child lies in the file.
uint8_t* ChildNode(std::vector<uint8_t>& bytes, uint8_t* node, bool* inside = nullptr) {
    if (inside != nullptr) {
        *inside = true;
    }
    const uint32_t offset = Read<uint32_t>(node + kChildOffset);
    if (offset == 0 || Read<int16_t>(node + kChildCount) <= 0) {
        return nullptr;
    }
    const uint64_t at = static_cast<uint64_t>(node - bytes.data()) + offset;
    if (at > bytes.size() || bytes.size() - at < kChildNodeBytes) {
        if (inside != nullptr) {
            *inside = false;
        }
        return nullptr;
    }
    return bytes.data() + at;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    FileHandle* file = FileHandle::Create();
    if (file == nullptr) {
        return false;
    }
    bool read = false;
    if (file->OpenSync(path.c_str(), kFileFlags, nullptr, 0) == 1 && file->GetSize() > 0) {
        const auto* data = static_cast<const uint8_t*>(file->GetData());
        out.assign(data, data + file->GetSize());
        read = true;
    }
    file->Close();
    file->Destroy();
    return read;
}

AuraDefinition Template(bool front) {
    AuraDefinition d;
    d.typeCode = 264;
    d.layer = front ? 1 : 0;
    std::strncpy(d.name, front ? "Front Aura" : "Back Aura", sizeof(d.name) - 1);
    d.p1 = front ? Vector4{-1.0f, 3.0f, 3.0f, 0.1f} : Vector4{-1.0f, 0.0f, 0.0f, 0.0f};
    d.p2 = front ? Vector4{0.2f, 0.0f, 1.0f, 0.0f} : Vector4{0.0f, 2.0f, 1.5f, 0.0f};
    return d;
}

// The pool's instances of the group word (low = key & 0xFFFF; mask = key & 0xFFFF0000, or
// 0xFFFF0000 when that is 0).
bool GroupMatches(uint32_t word, uint32_t key) {
    const uint32_t low = key & 0xFFFFu;
    uint32_t mask = key & 0xFFFF0000u;
    if (mask == 0) {
        mask = 0xFFFF0000u;
    }
    return (word & mask) != 0 && (word & low) == low;
}

} // namespace

// ---- AuraTable ----

AuraTable& AuraTable::Get() {
    static AuraTable table;
    return table;
}

uint8_t& AuraSwitch() {
    static uint8_t on = 1;
    return on;
}

bool AuraTable::Load() {
    if (m_loaded) {
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(kPath, bytes)) {
        LogPrint(kAuraLogChannel, "aura table %s could not be read", kPath);
        return false;
    }
    LoadImage(bytes.data(), bytes.size());
    return true;
}

void AuraTable::LoadImage(const uint8_t* data, size_t size) {
    m_rows.clear();
    m_loaded = true;
    if (data == nullptr || size < 8) {
        LogPrint(kAuraLogChannel, "aura table of %zu bytes has no header", size);
        return;
    }
    const int32_t count = Read<int32_t>(data);
    const int32_t stride = Read<int32_t>(data + 4);
    if (count <= 0 || stride <= 0) {
        return;
    }
    const size_t copy = std::min<size_t>(static_cast<size_t>(stride), kRowBytes);
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t at = 8 + static_cast<uint64_t>(i) * static_cast<uint64_t>(stride);
        if (at > size || size - at < copy) {
            LogPrint(kAuraLogChannel, "aura table holds %d of its %d rows", i, count);
            break;
        }
        AuraTableRow row;
        std::memcpy(&row, data + at, copy);
        row.name[sizeof(row.name) - 1] = '\0';
        row.auraPackage[sizeof(row.auraPackage) - 1] = '\0';
        row.sparkPackage[sizeof(row.sparkPackage) - 1] = '\0';
        m_rows.push_back(row);
    }
}

void AuraTable::Unload() {
    m_rows.clear();
    m_loaded = false;
}

int32_t AuraTable::Find(const std::string& key, int32_t variant, int32_t subVariant) const {
    int32_t remembered = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const AuraTableRow& row = m_rows[i];
        if (key != row.name || row.variant != variant) {
            continue;
        }
        if (row.subVariant == subVariant) {
            return static_cast<int32_t>(i);
        }
        if (remembered < 0) {
            remembered = static_cast<int32_t>(i);
        }
    }
    if (remembered >= 0) {
        return remembered;
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const AuraTableRow& row = m_rows[i];
        if (key != row.name || row.variant != -1) {
            continue;
        }
        if (remembered < 0) {
            remembered = static_cast<int32_t>(i);
        }
        if (row.subVariant == subVariant) {
            return static_cast<int32_t>(i);
        }
    }
    return remembered;
}

const AuraTableRow* AuraTable::GetRow(int32_t row) const {
    return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

std::string AuraTable::GetAuraPackage(int32_t row) const {
    const AuraTableRow* r = GetRow(row);
    return r != nullptr ? r->auraPackage : "";
}

std::string AuraTable::GetSparkPackage(int32_t row) const {
    const AuraTableRow* r = GetRow(row);
    return r != nullptr ? r->sparkPackage : "";
}

// ---- CharacterAura ----

CharacterAura::CharacterAura() {
    AuraPools::Initialize();
    Reset();
}

CharacterAura::~CharacterAura() {
    Release();
    KillBoostEffect();
    ReleaseGpuResources();
}

const uint8_t* CharacterAura::GetParticleData(int32_t slot) const {
    return slot >= 0 && slot < kParticleSlots && m_files[slot].image ? m_files[slot].bytes.data() : nullptr;
}

size_t CharacterAura::GetParticleSize(int32_t slot) const {
    return GetParticleData(slot) != nullptr ? m_files[slot].bytes.size() : 0;
}

Aura* CharacterAura::GetInstance(int32_t layer) const {
    return layer >= 0 && layer < 3 ? m_descriptions[layer].instance : nullptr;
}

void CharacterAura::KillBoostEffect() {
    if (m_boostEffect != 0) {
        BattleEffect::Kill(&m_boostEffect);
    }
    m_boostEffect = 0;
}

void CharacterAura::ClearFrameState() {
    m_effectiveLevel = 0.0f;
    m_effectiveOpacity = 0.0f;
    for (AuraDefinition& d : m_descriptions) {
        d.instance = nullptr;
    }
}

void CharacterAura::ReleaseGpuResources() {
    Kestra::EmParticleEngine* engine = AuraPools::GetEngine();
    for (ParticleFile& file : m_files) {
        if (engine != nullptr && file.image) {
            if (m_auraMaterials != nullptr) {
                engine->UnregisterResource(m_auraMaterials, file.image.get());
            }
            if (m_sparkMaterials != nullptr) {
                engine->UnregisterResource(m_sparkMaterials, file.image.get());
            }
        }
    }
    MaterialSet::Release(m_auraMaterials);
    MaterialSet::Release(m_sparkMaterials);
    m_auraMaterials = nullptr;
    m_sparkMaterials = nullptr;
    TexturePack::Destroy(m_auraTextures);
    TexturePack::Destroy(m_sparkTextures);
    m_auraTextures = nullptr;
    m_sparkTextures = nullptr;
}

void CharacterAura::Reset() {
    m_boneIndices.fill(-1);
    m_bodyPoints.fill(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    ClearFrameState();
    m_descriptions = {Template(false), Template(false), Template(true)};
    m_groupId = 0;
    ReleaseGpuResources();
    m_active = 0;
    level = 0.0f;
    opacity = 0.0f;
    scale = 1.0f;
    m_intensityLevels.fill(0.0f);
    m_opacityLevels.fill(0.0f);
    m_boostScale = 1.0f;
    m_boostLevel = 0.0f;
    m_boostOpacity = 0.0f;
    m_boosting = 0;
    m_lastBoostValue = -1;
    KillBoostEffect();
    visible = 1;
    suppressed = 0;
}

bool CharacterAura::LoadParticleFile(int32_t slot, const std::string& path, bool patch) {
    ParticleFile& file = m_files[static_cast<size_t>(slot)];
    file.image.reset();
    if (!ReadWholeFile(path, file.bytes)) {
        LogPrint(kAuraLogChannel, "aura particle file %s could not be read", path.c_str());
        file.bytes.clear();
        return false;
    }
    uint8_t* node = FirstNode(file.bytes);
    bool childInside = true;
    if (node != nullptr) {
        ChildNode(file.bytes, node, &childInside);
    }
    if (node == nullptr || !childInside) {
        LogPrint(kAuraLogChannel, "aura particle file %s is damaged and not used", path.c_str());
        file.bytes.clear();
        return false;
    }
    if (patch && (Read<uint16_t>(node + kNodeFlags) & kPatchedNodeFlag) != 0) {
        Put<float>(node + 0xB0, 0.0f);
        Put<float>(node + 0xB4, 0.0f);
        Put<uint16_t>(node + 0x2E, 15);
        Put<uint32_t>(node + 0x28, 30);
        Put<float>(node + 0xA8, 0.01f);
        Put<float>(node + 0xAC, 0.0f);
        Put<float>(node + 0xA0, 0.2f);
        Put<float>(node + 0xA4, 0.0f);
    }
    file.image = std::make_unique<Kestra::EmpImage>(file.bytes.data(), file.bytes.size());
    return true;
}

bool CharacterAura::LoadPackage(const std::string& folder, const std::string& name, bool spark) {
    std::vector<uint8_t> package;
    if (!ReadWholeFile(folder + name + ".eepk", package)) {
        LogPrint(kAuraLogChannel, "aura package %s%s.eepk could not be read", folder.c_str(), name.c_str());
        return false;
    }
    bool yields = false;
    int32_t next = 0;
    const int32_t effects = EffectPackage::EffectCount(package.data(), package.size());
    for (int32_t e = 0; e < effects; ++e) {
        std::vector<EffectPackage::PartNames> parts;
        if (const char* reason = EffectPackage::ReadPartNames(package.data(), package.size(), e, &parts)) {
            LogPrint(kAuraLogChannel, "aura package %s%s.eepk: %s", folder.c_str(), name.c_str(), reason);
            break;
        }
        for (const EffectPackage::PartNames& part : parts) {
            yields = yields || !part.names.empty();
            for (const std::string& file : part.names) {
                const int32_t slot = spark ? 2 : next++;
                if (slot >= kParticleSlots) {
                    LogPrint(kAuraLogChannel, "aura package %s%s.eepk lists more than eight files: %s ignored",
                             folder.c_str(), name.c_str(), file.c_str());
                    continue;
                }
                LoadParticleFile(slot, folder + file, !spark);
            }
        }
    }
    MaterialSet*& materials = spark ? m_sparkMaterials : m_auraMaterials;
    TexturePack*& textures = spark ? m_sparkTextures : m_auraTextures;
    std::vector<uint8_t> bytes;
    MaterialSet::Release(materials);
    materials = MaterialSet::Create();
    if (materials != nullptr && ReadWholeFile(folder + name + "_MTL.emm", bytes)) {
        materials->Load(bytes.data(), bytes.size());
    }
    TexturePack::Destroy(textures);
    textures = TexturePack::Create();
    if (textures != nullptr && ReadWholeFile(folder + name + "_PIC.emb", bytes) && bytes.size() >= 4 &&
        std::memcmp(bytes.data(), "#EMB", 4) == 0) {
        textures->Load(bytes.data(), bytes.size());
    }
    return yields;
}

void CharacterAura::Setup(int32_t side, const std::string& characterName, int32_t variant, int32_t subVariant,
                          int32_t position) {
    if (characterName.empty()) {
        return;
    }
    const int32_t groupId = side == 0 ? position : side == 1 ? position + 9 : side == 2 ? 18 : 0;
    AuraTable& table = AuraTable::Get();
    if (!table.IsLoaded()) {
        table.Load();
    }
    // The table's text is in the system's code page, which is UTF-8 here.
    m_row = table.Find(ToFullWidth(characterName), variant, subVariant);
    if (m_row < 0) {
        return;
    }
    m_side = side;
    m_position = position;
    m_groupId = groupId;
    const AuraTableRow& row = *table.GetRow(m_row);
    const std::string auraName = row.auraPackage;
    const std::string sparkName = row.sparkPackage;
    if (auraName.empty() && sparkName.empty()) {
        return;
    }
    auto fail = [this] {
        for (ParticleFile& file : m_files) {
            file = ParticleFile{};
        }
        Reset();
    };
    if (!auraName.empty() && !LoadPackage(std::string(kFolder) + "/AURA/", auraName, false)) {
        fail();
        return;
    }
    if (!sparkName.empty() && !LoadPackage(std::string(kFolder) + "/SPK/", sparkName, true)) {
        fail();
        return;
    }
    if (Kestra::EmParticleEngine* engine = AuraPools::GetEngine()) {
        for (ParticleFile& file : m_files) {
            if (!file.image) {
                continue;
            }
            if (m_auraMaterials != nullptr) {
                engine->RegisterResource(1, m_auraMaterials, file.image.get());
            }
            if (m_sparkMaterials != nullptr) {
                engine->RegisterResource(1, m_sparkMaterials, file.image.get());
            }
        }
    }
    std::copy(std::begin(row.intensityLevels), std::end(row.intensityLevels), m_intensityLevels.begin());
    std::copy(std::begin(row.opacityLevels), std::end(row.opacityLevels), m_opacityLevels.begin());
    visible = 1;
    m_active = 1;
}

bool CharacterAura::HasFrontRecord() const {
    if (!m_files[2].image) {
        return false;
    }
    auto& bytes = const_cast<std::vector<uint8_t>&>(m_files[2].bytes);
    const uint8_t* node = FirstNode(bytes);
    return node != nullptr && Read<uint32_t>(node + kFrontRecord) != 0;
}

void CharacterAura::Shape() {
    for (AuraDefinition& d : m_descriptions) {
        d.bodyPoints = m_bodyPoints.data();
        d.segmentCount = 5;
        for (int32_t i = 0; i < 5; ++i) {
            d.startPoints[i] = &m_bodyPoints[static_cast<size_t>(kSegments[i][0])];
            d.endPoints[i] = &m_bodyPoints[static_cast<size_t>(kSegments[i][1])];
        }
    }
}

void CharacterAura::Start() {
    if (m_active == 0) {
        return;
    }
    ClearFrameState();
    const bool front = HasFrontRecord();
    for (int32_t layer = 0; layer < 3; ++layer) {
        AuraDefinition& d = m_descriptions[static_cast<size_t>(layer)];
        const int32_t slot = layer;
        d.effect = (layer < 2 || front) ? m_files[static_cast<size_t>(slot)].image.get() : nullptr;
        d.effectPackage = m_auraMaterials;
        d.p2.x = 0.0f;
    }
    m_descriptions[0].p1.z = 0.4f;
    Shape();
    const uint32_t key = static_cast<uint32_t>(m_groupId) + kGroupBase;
    m_descriptions[0].instance = Aura::Create(&m_descriptions[0], key);
    m_descriptions[1].instance = Aura::Create(&m_descriptions[1], key);
    if (front) {
        m_descriptions[2].instance = Aura::Create(&m_descriptions[2], key);
    }
}

void CharacterAura::Animate() {
    auto nodeOf = [this](int32_t layer) -> uint8_t* {
        return m_files[static_cast<size_t>(layer)].image ? FirstNode(m_files[static_cast<size_t>(layer)].bytes)
                                                         : nullptr;
    };
    uint8_t* nodes[2] = {nodeOf(0), nodeOf(1)};
    uint8_t* children[2] = {nodes[0] != nullptr ? ChildNode(m_files[0].bytes, nodes[0]) : nullptr,
                            nodes[1] != nullptr ? ChildNode(m_files[1].bytes, nodes[1]) : nullptr};
    const float colours[2] = {255.0f / 255.0f, 128.0f / 255.0f};
    const float intensity = m_effectiveLevel > 0.0f ? (m_effectiveLevel + 1.0f) * 0.07f : 0.0f;
    for (int32_t layer = 0; layer < 2; ++layer) {
        m_descriptions[static_cast<size_t>(layer)].p2.x = intensity;
        uint8_t* node = nodes[layer];
        uint8_t* child = children[layer];
        if (child != nullptr) {
            Put<float>(child + 0xDC, colours[layer]);
            Put<float>(child + 0xFC, 0.0f);
        }
        if (node != nullptr) {
            Put<float>(node + 0xA8, 0.04f);
        }
        if (child != nullptr) {
            Put<uint16_t>(child + 0x28, layer == 0 ? 20 : 25);
            Put<float>(child + 0xA4, -0.3f);
            Put<float>(child + 0xCC, 0.0f);
            Put<float>(child + 0xBC, 0.0f);
            Put<float>(child + 0xC4, 0.0f);
            Put<float>(child + 0xDC, Read<float>(child + 0xDC) * m_effectiveOpacity);
            Put<float>(child + 0xFC, Read<float>(child + 0xFC) * m_effectiveOpacity);
        }
    }
    AuraRandomState& random = GetAuraRandomState();
    m_flicker[0] = random.Fraction(9) + 0.1f;
    m_flicker[1] = random.Fraction(17) + 0.1f;
    for (int32_t layer = 0; layer < 2; ++layer) {
        uint8_t* node = nodes[layer];
        if (node != nullptr && (Read<uint16_t>(node + kNodeFlags) & kPatchedNodeFlag) != 0) {
            Put<float>(node + 0xB4, 0.0f);
            Put<float>(node + 0xB0, m_flicker[layer] * 22.0f);
        }
    }
    Aura::Update(&m_transform, m_descriptions[0].instance, m_effectiveOpacity, m_flicker[0]);
    Aura::Update(&m_transform, m_descriptions[1].instance, m_effectiveOpacity, m_flicker[1]);
}

void CharacterAura::Update(CharacterRig* character, const Vector4& position) {
    if (m_active == 0 || updateEnable == 0 || std::max(level, m_boostLevel) <= 0.0f || AuraSwitch() == 0 ||
        character == nullptr || character->skeleton == nullptr) {
        return;
    }
    SkeletonInstance& skeleton = *character->skeleton;
    const Matrix44 saved = m_transform;
    for (int32_t i = 0; i < kBodyPointCount; ++i) {
        if (m_boneIndices[static_cast<size_t>(i)] == -1) {
            const uint16_t found = FindBoneBySuffix(skeleton, kBodyBones[i]);
            m_boneIndices[static_cast<size_t>(i)] = found == 0xFFFFu ? -1 : found;
            m_bodyPoints[static_cast<size_t>(i)] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        }
        const int32_t bone = m_boneIndices[static_cast<size_t>(i)];
        const BoneTransform& pose = skeleton.GetWorldPose(static_cast<uint16_t>(bone));
        m_bodyPoints[static_cast<size_t>(i)] = Vector4{pose.position[0] + position.x, pose.position[1] + position.y,
                                                      pose.position[2] + position.z, pose.position[3]};
    }
    m_transform = saved;
    Shape();
    m_effectiveLevel = std::max(level, m_boostLevel);
    m_effectiveOpacity = std::min(std::max(opacity, m_boostOpacity), 1.0f);
    const float instanceScale = std::max(scale, m_boostScale);
    for (AuraDefinition& d : m_descriptions) {
        if (d.instance != nullptr) {
            d.instance->effectScale = instanceScale;
        }
    }
    if (m_boosting != 0) {
        m_boostLevel = std::max(m_boostLevel - 0.01f, 0.0f);
        m_boostOpacity = std::max(m_boostOpacity - 0.01f, 0.0f);
        m_boostScale = std::max(m_boostScale - 0.1f, 1.0f);
        if (m_boostEffect != 0) {
            BattleEffect::SetPosition(m_boostEffect, position);
            if (BattleEffect::IsFinished(m_boostEffect)) {
                KillBoostEffect();
            }
        }
    }
    Animate();
    if (HasFrontRecord() && m_descriptions[2].instance != nullptr) {
        m_descriptions[2].p2.x = m_effectiveLevel < 0.0f ? 0.0f : 0.5f * m_effectiveLevel;
        Aura::Update(&m_transform, m_descriptions[2].instance, m_effectiveOpacity, 0.0f);
    }
    Aura::SweepFinished();
}

void CharacterAura::Draw(CharacterRig* character, Kestra::EmDrawContext& context) {
    if (m_active == 0 || std::max(level, m_boostLevel) <= 0.0f || drawEnable == 0 || visible == 0 ||
        suppressed != 0 || m_boneIndices[0] < 0 || AuraSwitch() == 0 || character == nullptr ||
        character->skeleton == nullptr) {
        return;
    }
    const uint32_t savedFlags = context.modelDrawFlags;
    context.modelDrawFlags |= ModelDrawFlag::kBindTextures | ModelDrawFlag::kExternalMaterials;
    const Matrix44 waist = character->skeleton->NodeMatrices()[m_boneIndices[0]] * character->drawMatrix;
    const Vector4 offset{waist.m[3][0], waist.m[3][1], waist.m[3][2], 1.0f};
    context.currentTexturePack = m_auraTextures;
    context.currentMaterialSet = m_auraMaterials;
    for (int32_t layer = 0; layer < 2; ++layer) {
        if (m_descriptions[static_cast<size_t>(layer)].instance != nullptr) {
            Aura::Draw(m_descriptions[static_cast<size_t>(layer)].instance, context, &offset);
        }
    }
    context.currentTexturePack = m_sparkTextures;
    context.currentMaterialSet = m_sparkMaterials;
    if (m_descriptions[2].instance != nullptr) {
        Aura::Draw(m_descriptions[2].instance, context, &offset);
    }
    context.modelDrawFlags = savedFlags;
}

void CharacterAura::Boost(bool playVoice, int32_t value) {
    if (m_active == 0) {
        return;
    }
    if (value != 0 && m_lastBoostValue < value) {
        if (playVoice && m_boosting == 0 && m_lastBoostValue == -1 && m_position >= 0) {
            BattleManager* battle = GetBattleManager();
            const std::shared_ptr<BattleTeam> team = battle != nullptr ? battle->GetTeam(m_side) : nullptr;
            BattleUnit* unit = team ? team->GetUnit(m_position) : nullptr;
            SoundManager* sound = SoundManager::GetInstance();
            if (unit != nullptr && sound != nullptr) {
                sound->Play(unit->chara.playbackSlot, unit->chara.resourceSlot + BattleChara::kVoiceSheetBase,
                            kBoostCue, 0);
            }
        }
        m_boosting = 0;
        m_boostLevel = 0.0f;
        m_boostOpacity = 0.0f;
        m_boostScale = 1.0f;
        m_lastBoostValue = value;
    }
    if (AuraSwitch() != 0 && m_boosting == 0 && value != 0) {
        m_boosting = 1;
        m_boostLevel = m_intensityLevels[4];
        m_boostOpacity = m_opacityLevels[4];
        m_boostScale = 4.0f;
        if (m_boostEffect == 0 || BattleEffect::IsFinished(m_boostEffect)) {
            KillBoostEffect();
            if (EffectManager* manager = BattleEffect::GetManager(0)) {
                m_boostEffect = manager->CreateWithMode(0, 0, kBoostEffect, 1);
            }
        }
    }
}

void CharacterAura::StopBoost() {
    if (m_active == 0) {
        return;
    }
    m_boosting = 0;
    m_boostLevel = 0.0f;
    m_boostOpacity = 0.0f;
    m_boostScale = 1.0f;
    m_lastBoostValue = -1;
    KillBoostEffect();
}

void CharacterAura::Release() {
    if (m_active == 0) {
        return;
    }
    for (AuraDefinition& d : m_descriptions) {
        if (d.instance != nullptr) {
            d.instance->emitterCount = -1;
            d.instance = nullptr;
        }
    }
    const uint32_t key = static_cast<uint32_t>(m_groupId) + kGroupBase;
    for (Aura* live = AuraPools::FirstLive(); live != nullptr && AuraPools::IsInitialized(); live = live->next) {
        if (live->emitterCount >= 0 && GroupMatches(live->key, key)) {
            live->emitterCount = -1;
        }
        if (live->next == nullptr || live->next->next == nullptr) {
            break; // the pool's tail sentinel
        }
    }
    Aura::SweepFinished();
    Reset();
    for (ParticleFile& file : m_files) {
        file = ParticleFile{};
    }
}

void CharacterAura::Stop() {
    if (enabled == 0) {
        return;
    }
    running = 0;
    effect = ColourPair{};
    intensity = 1.0f;
    restartCounter = -1;
    BattleEffect::Kill(&burstEffect);
    burstEffect = 0;
}

} // namespace Vantor::Velk
