#include "engine/graphics/ModelData.h"

#include "engine/core/ImageBytes.h"
#include "engine/core/Log.h"
#include "engine/graphics/ModelGroupObject.h"
#include "engine/graphics/ModelImage.h"
#include "engine/graphics/SkeletonBlock.h"

#include <cstring>
#include <new>

namespace Vantor {

namespace {

constexpr const char* kModelDataLogChannel = "Model";

uint64_t ModelDataRaise16(uint64_t value) {
    return (value + 15) & ~uint64_t{15};
}

uint64_t RefuseModelImage(const char* what) {
    LogPrint(kModelDataLogChannel, "model image refused: %s", what);
    return 0;
}

// What one walk over the image finds; the size walk checks it, the build walk uses it.
struct ModelImageSections {
    SkeletonBlockView skeleton;
    uint64_t groupSection = 0;
    int32_t groupCount = 0;
    int32_t capacity = ModelData::kDefaultCapacity;
};

// Checks the image and returns the bytes its data needs (0 when refused).
uint64_t MeasureModelImage(const ImageBytes& bytes, ModelImageSections* sections) {
    uint32_t groupOffset = 0;
    uint32_t skeletonOffset = 0;
    uint16_t marker = 0;
    if (!bytes.Fits(0, ModelImage::kHeaderBytes)) {
        return RefuseModelImage("shorter than its header");
    }
    bytes.Read(ModelImage::kMarkerOffset, &marker);
    if (std::memcmp(bytes.Data(), ModelImage::kMagic, sizeof(ModelImage::kMagic)) != 0 ||
        marker != ModelImage::kMarker) {
        return RefuseModelImage("not a model image (magic or marker)");
    }
    bytes.Read(ModelImage::kGroupSectionOffset, &groupOffset);
    bytes.Read(ModelImage::kSkeletonSectionOffset, &skeletonOffset);

    SkeletonBlockView skeleton;
    if (!CheckSkeletonBlock(bytes, skeletonOffset, kModelDataLogChannel, &skeleton)) {
        return 0;
    }
    const uint64_t bones = static_cast<uint64_t>(skeleton.boneCount);

    int16_t groupCount = 0;
    int16_t capacity = 0;
    const uint64_t groups = groupOffset;
    if (groupOffset != 0) {
        if (!bytes.Fits(groups, ModelImage::kGroupSectionHeaderBytes)) {
            return RefuseModelImage("group section outside the image");
        }
        bytes.Read(groups, &groupCount);
        bytes.Read(groups + 2, &capacity);
        if (groupCount < 0 ||
            !bytes.FitsArray(groups + ModelImage::kGroupSectionHeaderBytes, static_cast<uint64_t>(groupCount), 4)) {
            return RefuseModelImage("group table outside the image");
        }
    }

    uint64_t size = ModelDataRaise16(sizeof(ModelData));
    size += ModelDataRaise16(sizeof(ModelGroupInstance*) * static_cast<uint64_t>(groupCount));
    size += ModelDataRaise16(sizeof(ModelNodeRecord) * (bones + 1));
    size += ModelDataRaise16(sizeof(Matrix44) * bones);
    for (int32_t g = 0; g < groupCount; ++g) {
        uint32_t entryOffset = 0;
        bytes.Read(groups + ModelImage::kGroupSectionHeaderBytes + 4 * static_cast<uint64_t>(g), &entryOffset);
        const uint64_t entry = groups + entryOffset;
        int16_t count = 0;
        if (!bytes.Read(entry, &count) || count < 0 ||
            !bytes.FitsArray(entry + ModelImage::kGroupEntryHeaderBytes, static_cast<uint64_t>(count), 4)) {
            return RefuseModelImage("group entry outside the image");
        }
        size += ModelDataRaise16(sizeof(ModelGroupInstance));
        size += ModelDataRaise16(sizeof(ModelGroupObject*) * static_cast<uint64_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            uint32_t objectOffset = 0;
            bytes.Read(entry + ModelImage::kGroupEntryHeaderBytes + 4 * static_cast<uint64_t>(i), &objectOffset);
            if (objectOffset == 0) {
                continue;
            }
            const uint64_t objectSize = ModelGroupObject::ComputeSize(bytes.Data(), bytes.Size(), entry + objectOffset);
            if (objectSize == 0) {
                return RefuseModelImage("a mesh group of a group");
            }
            size += objectSize;
        }
    }
    if (sections != nullptr) {
        sections->skeleton = skeleton;
        sections->groupSection = groups;
        sections->groupCount = groupCount;
        sections->capacity = capacity > 0 ? capacity : ModelData::kDefaultCapacity;
    }
    return size;
}

} // namespace

uint64_t ModelData::ComputeSize(const uint8_t* image, uint64_t imageBytes) {
    if (image == nullptr) {
        return 0;
    }
    return MeasureModelImage(ImageBytes(image, imageBytes), nullptr);
}

ModelData* ModelData::Build(void* memory, const uint8_t* image, uint64_t imageBytes) {
    ModelImageSections sections;
    const ImageBytes bytes(image, imageBytes);
    if (memory == nullptr || image == nullptr || MeasureModelImage(bytes, &sections) == 0) {
        return nullptr;
    }
    auto* base = static_cast<uint8_t*>(memory);
    uint64_t used = 0;
    auto take = [&](uint64_t size) {
        uint8_t* block = base + used;
        used += ModelDataRaise16(size);
        return block;
    };
    auto* data = new (take(sizeof(ModelData))) ModelData();
    const SkeletonBlockView& skeleton = sections.skeleton;
    const uint64_t bones = static_cast<uint64_t>(skeleton.boneCount);
    data->image = image;
    data->imageBytes = imageBytes;
    data->skeleton = image + skeleton.block;
    data->boneRecords = image + skeleton.boneRecords;
    data->nameTable = skeleton.nameTable != 0 ? image + skeleton.nameTable : nullptr;
    data->skinningMatrices = skeleton.skinningMatrices != 0 ? image + skeleton.skinningMatrices : nullptr;
    data->firstIkRecord = skeleton.firstIkRecord != 0 ? image + skeleton.firstIkRecord : nullptr;
    data->ikCount = skeleton.ikCount;
    data->keptBone = skeleton.keptBone;
    data->hasBoneTable = skeleton.hasBoneTable;
    data->groupSection = sections.groupCount != 0 || sections.groupSection != 0 ? image + sections.groupSection : nullptr;
    data->boneCount = skeleton.boneCount;
    data->groupCount = sections.groupCount;
    data->capacity = sections.capacity;
    data->groups = reinterpret_cast<ModelGroupInstance**>(
        take(sizeof(ModelGroupInstance*) * static_cast<uint64_t>(sections.groupCount)));

    // Node records: the dummy root, then one per bone.
    data->nodes = reinterpret_cast<ModelNodeRecord*>(take(sizeof(ModelNodeRecord) * (bones + 1)));
    ModelNodeRecord& root = *new (&data->nodes[0]) ModelNodeRecord{};
    root.links[0] = root.links[1] = root.links[2] = root.links[3] = -1;
    root.value16 = 0x8000;
    root.translation = {0.0f, 0.0f, 0.0f, 1.0f};
    root.rotation = Quaternion{};
    data->worldMatrices = reinterpret_cast<Matrix44*>(take(sizeof(Matrix44) * bones));
    for (uint64_t bone = 0; bone < bones; ++bone) {
        const uint8_t* record = data->boneRecords + ModelImage::kBoneRecordBytes * bone;
        ModelNodeRecord& node = *new (&data->nodes[bone + 1]) ModelNodeRecord{};
        std::memcpy(node.links, record, 8);
        std::memcpy(node.bytes, record + 8, 2);
        std::memcpy(&node.value16, record + 10, 2);
        std::memcpy(&node.value32, record + 12, 4);
        Matrix44 local;
        std::memcpy(&local.m[0][0], record + ModelImage::kBoneMatrixOffset, sizeof(local.m));
        node.translation = {local.m[3][0], local.m[3][1], local.m[3][2], local.m[3][3]};
        Quaternion::FromMatrix(&node.rotation, local);
        // A bone's parent comes before it (checked by the measure), so its world matrix is ready.
        Matrix44* world = new (&data->worldMatrices[bone]) Matrix44(local);
        if (node.links[0] >= 0) {
            world->Multiply(data->worldMatrices[node.links[0]]);
        }
    }

    for (int32_t g = 0; g < sections.groupCount; ++g) {
        uint32_t entryOffset = 0;
        bytes.Read(sections.groupSection + ModelImage::kGroupSectionHeaderBytes + 4 * static_cast<uint64_t>(g),
                   &entryOffset);
        const uint64_t entry = sections.groupSection + entryOffset;
        int16_t count = 0;
        bytes.Read(entry, &count);
        auto* group = new (take(sizeof(ModelGroupInstance))) ModelGroupInstance();
        group->entry = image + entry;
        group->count = count;
        group->subObjects = reinterpret_cast<ModelGroupObject**>(take(sizeof(ModelGroupObject*) * count));
        for (int32_t i = 0; i < count; ++i) {
            uint32_t objectOffset = 0;
            bytes.Read(entry + ModelImage::kGroupEntryHeaderBytes + 4 * static_cast<uint64_t>(i), &objectOffset);
            group->subObjects[i] = nullptr;
            if (objectOffset != 0) {
                const uint64_t size = ModelGroupObject::ComputeSize(image, imageBytes, entry + objectOffset);
                group->subObjects[i] = ModelGroupObject::Construct(base + used, image, imageBytes, entry + objectOffset);
                used += size;
            }
        }
        data->groups[g] = group;
    }
    data->identifiers[0] = skeleton.identifiers[0];
    data->identifiers[1] = skeleton.identifiers[1];
    return data;
}

const char* ModelData::GetBoneName(int32_t bone) const {
    if (bone < 0 || bone >= boneCount || nameTable == nullptr) {
        return "";
    }
    uint32_t name = 0;
    std::memcpy(&name, nameTable + 4 * static_cast<uint64_t>(bone), 4);
    return reinterpret_cast<const char*>(skeleton + name);
}

int32_t ModelData::FindBone(const char* name) const {
    for (int32_t bone = 0; name != nullptr && nameTable != nullptr && bone < boneCount; ++bone) {
        if (std::strcmp(GetBoneName(bone), name) == 0) {
            return bone;
        }
    }
    return -1;
}

int32_t ModelData::GetParent(int32_t bone) const {
    return bone >= 0 && bone < boneCount ? nodes[bone + 1].links[0] : -1;
}

int32_t ModelData::GetMeshGroupCount() const {
    int32_t count = 0;
    for (int32_t g = 0; g < groupCount; ++g) {
        for (int32_t i = 0; i < groups[g]->count; ++i) {
            count += groups[g]->subObjects[i] != nullptr ? 1 : 0;
        }
    }
    return count;
}

ModelGroupObject* ModelData::GetMeshGroup(int32_t index) const {
    for (int32_t g = 0; g < groupCount; ++g) {
        for (int32_t i = 0; i < groups[g]->count; ++i) {
            ModelGroupObject* object = groups[g]->subObjects[i];
            if (object != nullptr && index-- == 0) {
                return object;
            }
        }
    }
    return nullptr;
}

} // namespace Vantor
