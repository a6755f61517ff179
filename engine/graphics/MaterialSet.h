#pragma once
// Material sets: the materials of one model image, in order, found by name or index, shared through
// a reference count on their body. The default material set holds one slot per shader technique,
// slot i standing for technique i under the technique's own name; draws without a material of their
// own fall back to it. Loading, clearing and building run on the thread that owns the set; the
// count is changed atomically.

#include "engine/graphics/MaterialParam.h"
#include "engine/graphics/MaterialSlot.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Vantor {

class TechniqueRegistry;
struct Matrix44;
struct SamplerDescription;

// A skinned draw as a material's depth key sees it: the node of the sub-mesh's first palette
// entry (-1: none) and the frame's skinning matrices, each kept transposed (its first three rows
// hold the matrix).
struct MaterialSkinning {
    int32_t paletteNode = -1;
    const Matrix44* matrices = nullptr;
    uint32_t matrixCount = 0;
};

// What Material::Begin reports.
namespace MaterialBegin {
constexpr uint32_t kTwoSided = 1;   // BackFace and TwoSidedRender: no cull packet written
constexpr uint32_t kSkip = 2;       // do not draw and do not call End; the state is restored
constexpr uint32_t kSortedPass = 4; // the blend word is left to the pass class
} // namespace MaterialBegin

// Render-state switches of a material.
namespace MaterialFlag {
constexpr uint32_t kBackFace = 0x1;
constexpr uint32_t kTwoSidedRender = 0x2;
constexpr uint32_t kAlphaTest = 0x4;
constexpr uint32_t kAlphaBlend = 0x8;
constexpr uint32_t kZTestMask = 0x20;
constexpr uint32_t kZWriteMask = 0x40;
constexpr uint32_t kGlare = 0x80;
constexpr uint32_t kNoEdge = 0x100;
constexpr uint32_t kShimmer = 0x200;
constexpr uint32_t kBlur = 0x400;
constexpr uint32_t kLowRez = 0x800;
constexpr uint32_t kLowRezSmoke = 0x1000;
constexpr uint32_t kAlphaSortMask = 0x2000;
constexpr uint32_t kBillboard = 0x4000;
constexpr uint32_t kHidden = 0x10000; // Begin skips the draw; set by owners only
} // namespace MaterialFlag

struct MaterialRenderState {
    uint32_t flags = 0;
    uint8_t alphaReference = 0;
    uint8_t blendType = 0;     // 0, 1, 2
    uint8_t billboardType = 0; // 0 full, 1 vertical axis
    uint16_t filterMask = 0;   // bit n: texture filter n set
    uint8_t filters[4] = {};
    uint32_t mipLodMask = 0; // bit n: mip LOD n set
    float mipLods[4] = {};
    uint32_t animationChannel = 0;
    uint32_t customFlag = 0;
    uint32_t changeCounter = 0; // +1 whenever a filter or LOD mask bit or value changes
};

class Material;

// Called at the four stages of Begin/End (0 after the pass is chosen, 1 at the end of Begin, 2 at
// the start of End, 3 at its end).
class MaterialStageCallback {
public:
    virtual ~MaterialStageCallback() = default;
    virtual void Invoke(Kestra::EmDrawContext& context, Material& material, int32_t stage) = 0;
};

// One material: a technique of the registry with the values of its parameters (the binding lists
// built from the technique's masks) and a block of render-state switches. Drawing brackets each
// draw with Apply, Begin and End. A material belongs to the thread that draws with it.
class Material {
public:
    static constexpr uint32_t kNameLength = 32; // at most 31 characters kept
    static constexpr int32_t kRenderStateNameCount = 26;

    Material();
    virtual ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Names the material and its technique and looks the technique up (by name, the last of that
    // name): 0, or -3 when the registry has none (the technique index stays -1). On success the
    // technique's six mask words are copied and the binding lists built from them. The one-registry
    // form uses the process-wide registry.
    int32_t InitByName(const char* materialName, const char* technique, int32_t index);
    int32_t InitByName(const char* materialName, const char* technique, int32_t index,
                       const TechniqueRegistry& registry);
    // Names the material after the technique the variant cache registers for (kind, data): 0, or
    // -3 when the cache has no such variant or its technique is unknown. On success the variant
    // flag is 1 and kind and key are kept.
    int32_t InitFromVariant(const char* materialName, uint32_t kind, const void* data, uint32_t size, int32_t index,
                            const TechniqueRegistry& registry);
    // Initialises from a material-set record (layout in MaterialSetImage.h, already checked against
    // its image, as are the entries of `variantTable`, null when the image has none): through the
    // record's shader variant when the table has its entry, else by the record's technique name,
    // then every parameter in order. When that fails the material falls back to "White" with
    // material index 0 and no parameters, and that result is returned (0, or -3).
    int32_t InitFromRecord(const uint8_t* record, const uint8_t* variantTable, int32_t index,
                           const TechniqueRegistry& registry);
    // One material-file parameter: kind 0 sets a value channel (found by name ignoring case, first
    // match; an integer value is converted to float) on every value binding; kind 1 sets a
    // render-state switch. Unknown names and kinds are ignored.
    void SetParameter(const ParamRecord& record);
    // Binds the technique, then applies every scene and value binding in list order. Without a
    // technique only the bindings are applied.
    void Apply(Kestra::EmDrawContext& context) const;
    // Chooses the pass and depth key and sets the render states the switches ask for; returns the
    // MaterialBegin bits. `point` (x, y, z in object space) or null; `skinning` null for rigid
    // draws.
    uint32_t Begin(Kestra::EmDrawContext& context, const float* point, const MaterialSkinning* skinning = nullptr);
    // Restores what a Begin without the skip bit changed.
    void End(Kestra::EmDrawContext& context);
    // Filter and LOD-bias overrides of texture slot `slot` (0-3) written into a description.
    void FillSamplerDescription(SamplerDescription& description, int32_t slot) const;
    // The version of the material's sampler settings (its change counter): meshes rebuild their
    // sampler states when it moves.
    uint32_t GetVersion() const { return renderState.changeCounter; }
    // Bit k: the material sets the filters of texture slot k itself (the mesh's filter byte is
    // then not used).
    uint16_t GetSamplerOverrideMask() const { return renderState.filterMask; }
    // The view-space depth of an object-space point under the context's world x view; for a
    // skinned draw in a context with its skinning switch on, under the palette node's skinning
    // matrix first (a node outside the matrices is not used).
    static float ViewDepth(Kestra::EmDrawContext& context, const float* point,
                           const MaterialSkinning* skinning = nullptr);

    // Registers a stage callback under a key (replacing one of the same key); null removes it.
    void SetStageCallback(int32_t stage, uint64_t key, MaterialStageCallback* callback);

    char name[kNameLength] = {};
    char techniqueName[kNameLength] = {};
    int32_t variantFlag = 0;
    int32_t variantKind = 0;
    uint8_t variantKey[16] = {};
    int32_t techniqueIndex = -1;
    int32_t materialIndex = 0;
    int32_t hideFlag = 0; // masked mesh drawing skips meshes of this material
    int32_t tintFlag = 0; // masked mesh drawing tints meshes of this material
    uint32_t masks[6] = {};
    MaterialParamList params;
    MaterialRenderState renderState;
    uint32_t inheritedValue = 0; // the vertex format value of the mesh last bound to it
    // The context's sort fields as Begin found them (pass, layer, group, order; -1 before).
    int32_t savedSort[4] = {-1, -1, -1, -1};
    int32_t sortedPass = 1;
    int32_t savedCull = 2;
    int32_t savedAlphaTestEnable = 0;
    int32_t savedAlphaFunction = 7;
    int32_t savedAlphaReference = 0;
    int32_t savedDepthTest = 1;
    int32_t savedDepthWrite = 1;
    int32_t savedDepthFade = 0;
    uint32_t savedMode = 15; // the write mask of colour target 1

private:
    uint32_t SelectPass(Kestra::EmDrawContext& context, const float* point, const MaterialSkinning* skinning);
    void RunStage(Kestra::EmDrawContext& context, int32_t stage);
    void RestoreSort(Kestra::EmDrawContext& context) const;

    const TechniqueRegistry* m_registry = nullptr; // the registry InitByName found the technique in
    std::map<uint64_t, MaterialStageCallback*> m_stageCallbacks[4];
};

// The shared part of a set: its slots and the image they were built from.
struct MaterialSetBody {
    std::atomic<int32_t> referenceCount{1};
    std::vector<std::unique_ptr<MaterialSlot>> slots;
    const uint8_t* materialTable = nullptr; // in the bound image
    const uint8_t* variantTable = nullptr;  // in the bound image, null without one
    const uint8_t* boundImage = nullptr;
    uint64_t boundSize = 0;
    uint32_t registryHandle = 0; // 0 while not registered
};

class MaterialSet {
public:
    static constexpr size_t kDefaultReserve = 512;

    // A set with a new body (count 1, no slots); null when memory runs out.
    static MaterialSet* Create();
    // Drops one reference; the last one unregisters the set and destroys it. Null, or a set whose
    // count is already 0 or below, is ignored.
    static void Release(MaterialSet* set);

    // The default set, created empty when there is none (null when memory runs out).
    static MaterialSet* GetDefault();
    // The default set when one exists, else null (creates nothing).
    static MaterialSet* PeekDefault();
    // Releases every material of the default set, then destroys the set; the next GetDefault makes
    // a new one.
    static void DestroyDefault();
    // Rebuilds the default set from the registry: one material per technique in registry order,
    // each initialised by the technique's name (material index = its position). 0, or -3 when there
    // is no default set.
    static int32_t BuildDefault(const TechniqueRegistry& registry);
    // The shader-variant table of a material-set image (from version 2.10 on, when its offset is
    // not 0), or null. The image must have passed the checks of Load.
    static const uint8_t* FindVariantTable(const uint8_t* image, uint64_t size);

    ~MaterialSet();
    MaterialSet(const MaterialSet&) = delete;
    MaterialSet& operator=(const MaterialSet&) = delete;

    // Builds one slot per material record of a material-set image (which must outlive the set).
    // Another image than the bound one clears the slots first and is bound; the bound image again
    // appends a second set of slots. Returns 0; -4 (logged, nothing built, the image stays bound)
    // when the magic or marker is wrong or any offset, count, name or parameter list reaches past
    // `size`; or the last failing material's result (-3: its slot stays empty). The first load
    // registers the set in the material-set registry when one exists.
    int32_t Load(const uint8_t* image, uint64_t size);
    int32_t Load(const uint8_t* image, uint64_t size, const TechniqueRegistry& registry);

    // Deletes every slot; the set is empty and binds no image.
    void ClearMaterials();
    // Appends a slot with one material of that name and technique index (no bindings); returns
    // its index.
    int32_t AddSlot(const char* name, int32_t techniqueIndex);
    // Appends a slot holding a material made by the caller (owned from now on); returns its index,
    // -1 for null.
    int32_t AddMaterial(std::unique_ptr<Material> material);
    // Index of the first slot whose current material has that name (case-sensitive), or -1.
    int32_t FindSlot(const char* name) const;
    // The current material of a slot (null out of range or for an empty slot).
    const Material* GetSlot(int32_t index) const;
    Material* GetMaterial(int32_t index);
    MaterialSlot* GetMaterialSlot(int32_t index) const;
    int32_t GetSlotCount() const { return m_body != nullptr ? static_cast<int32_t>(m_body->slots.size()) : 0; }
    MaterialSetBody* GetBody() const { return m_body.get(); }
    // Takes one more reference on the body.
    void AddRef() { m_body->referenceCount.fetch_add(1, std::memory_order_acq_rel); }

private:
    MaterialSet();

    std::unique_ptr<MaterialSetBody> m_body;
};

} // namespace Vantor
