#include "engine/graphics/ModelData.h"

#include "engine/core/ImageBytes.h"
#include "engine/core/Log.h"
#include "engine/graphics/ModelGroupObject.h"
#include "engine/graphics/ModelImage.h"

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
    uint64_t skeleton = 0;
    uint64_t boneRecords = 0;
    uint64_t nameTable = 0;
    uint64_t extraTable = 0;
    uint64_t groupSection = 0;
    int32_t boneCount = 0;
    int32_t groupCount = 0;
    int32_t capacity = ModelData::kDefaultCapacity;
};

// Checks the image and returns the bytes its data needs (0 when refused).
uint64_t MeasureModelImage(const ImageBytes& bytes, ModelImageSections* sections) {
    uint32_t groupOffset = 0;
    uint32_t skeletonOffset = 0;
    if (!bytes.Fits(0, ModelImage::kHeaderBytes)) {
        return RefuseModelImage("shorter than its header");
    }
    bytes.Read(ModelImage::kGroupSectionOffset, &groupOffset);
    bytes.Read(ModelImage::kSkeletonSectionOffset, &skeletonOffset);

    const uint64_t skeleton = skeletonOffset;
    int16_t boneCount = 0;
    uint32_t boneRecords = 0;
    uint32_t nameTable = 0;
    uint32_t extraTable = 0;
    uint32_t extraCount = 0;
    if (!bytes.Fits(skeleton, ModelImage::kSkeletonBytes)) {
        return RefuseModelImage("skeleton section outside the image");
    }
    bytes.Read(skeleton + ModelImage::kSkeletonBoneCount, &boneCount);
    bytes.Read(skeleton + ModelImage::kSkeletonBoneRecords, &boneRecords);
    bytes.Read(skeleton + ModelImage::kSkeletonNameTable, &nameTable);
    bytes.Read(skeleton + ModelImage::kSkeletonExtraTable, &extraTable);
    bytes.Read(skeleton + ModelImage::kSkeletonExtraCount, &extraCount);
    if (boneCount < 0) {
        return RefuseModelImage("negative bone count");
    }
    const uint64_t bones = static_cast<uint64_t>(boneCount);
    if (!bytes.FitsArray(skeleton + boneRecords, bones, ModelImage::kBoneRecordBytes) ||
        !bytes.FitsArray(skeleton + nameTable, bones, 4)) {
        return RefuseModelImage("bone records or name table outside the image");
    }
    if (extraTable != 0 && (!bytes.Fits(skeleton + extraTable, 0) || !bytes.FitsArray(skeleton + extraTable, extraCount, 4))) {
        return RefuseModelImage("extra table outside the image");
    }
    for (uint64_t bone = 0; bone < bones; ++bone) {
        uint32_t name = 0;
        int16_t parent = -1;
        bytes.Read(skeleton + nameTable + 4 * bone, &name);
        bytes.Read(skeleton + boneRecords + ModelImage::kBoneRecordBytes * bone, &parent);
        if (bytes.Text(skeleton + name) == nullptr) {
            return RefuseModelImage("bone name does not end inside the image");
        }
        if (parent >= 0 && static_cast<uint64_t>(parent) >= bone) {
            LogPrint(kModelDataLogChannel, "model image refused: bone %llu names parent %d, not an earlier bone",
                     static_cast<unsigned long long>(bone), parent);
            return 0;
        }
    }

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
        sections->boneRecords = skeleton + boneRecords;
        sections->nameTable = skeleton + nameTable;
        sections->extraTable = extraTable != 0 ? skeleton + extraTable : 0;
        sections->groupSection = groups;
        sections->boneCount = boneCount;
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
    const uint64_t bones = static_cast<uint64_t>(sections.boneCount);
    data->image = image;
    data->imageBytes = imageBytes;
    data->skeleton = image + sections.skeleton;
    data->boneRecords = image + sections.boneRecords;
    data->extraTable = sections.extraTable != 0 ? image + sections.extraTable : nullptr;
    data->groupSection = sections.groupCount != 0 || sections.groupSection != 0 ? image + sections.groupSection : nullptr;
    data->boneCount = sections.boneCount;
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
    std::memcpy(data->identifiers, data->skeleton + ModelImage::kSkeletonIdentifiers, sizeof(data->identifiers));
    return data;
}

const char* ModelData::GetBoneName(int32_t bone) const {
    if (bone < 0 || bone >= boneCount) {
        return "";
    }
    uint32_t nameTable = 0;
    uint32_t name = 0;
    std::memcpy(&nameTable, skeleton + ModelImage::kSkeletonNameTable, 4);
    std::memcpy(&name, skeleton + nameTable + 4 * static_cast<uint64_t>(bone), 4);
    return reinterpret_cast<const char*>(skeleton + name);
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
