#include "engine/core/model/NodeNameList.h"

#include "engine/core/ImageBytes.h"

#include <cstring>
#include <new>
#include <string>

namespace Vantor {

int32_t NodeNameList::Find(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    const std::string wanted(name);
    for (int32_t i = 0; i < Count(); ++i) {
        const char* candidate = GetName(i);
        if (candidate != nullptr && SameBoneName(wanted, candidate)) {
            return i;
        }
    }
    return -1;
}

NodeNameList* EmptyNodeList::CloneInto(void* memory) const {
    return memory != nullptr ? new (memory) EmptyNodeList() : nullptr;
}

bool MotionSetNodeList::Check(const uint8_t* image, uint64_t size, uint64_t offset) {
    const ImageBytes bytes(image, size);
    uint16_t count = 0;
    uint32_t names = 0;
    uint32_t rest = 0;
    uint32_t mirror = 0;
    if (offset == 0 || !bytes.Fits(offset, kBlockBytes)) {
        return false;
    }
    bytes.Read(offset, &count);
    bytes.Read(offset + kNameTable, &names);
    bytes.Read(offset + kRestPose, &rest);
    bytes.Read(offset + kMirrorTable, &mirror);
    if ((rest != 0 && !bytes.FitsArray(offset + rest, count, sizeof(BoneTransform))) ||
        (mirror != 0 && !bytes.FitsArray(offset + mirror, count, 8)) ||
        (names != 0 && !bytes.FitsArray(offset + names, count, 4))) {
        return false;
    }
    for (uint32_t i = 0; names != 0 && i < count; ++i) {
        uint32_t name = 0;
        bytes.Read(offset + names + 4 * uint64_t{i}, &name);
        if (name != 0 && bytes.Text(offset + name) == nullptr) {
            return false;
        }
    }
    return true;
}

MotionSetNodeList::MotionSetNodeList(const uint8_t* block) : NodeNameList(block, 0) {
    if (block != nullptr) {
        int16_t tag = 0;
        std::memcpy(&tag, block + 2, 2);
        m_tag = tag;
    }
}

uint32_t MotionSetNodeList::Word(uint32_t offset) const {
    uint32_t word = 0;
    if (m_data != nullptr) {
        std::memcpy(&word, GetBlock() + offset, 4);
    }
    return word;
}

int32_t MotionSetNodeList::Count() const {
    uint16_t count = 0;
    if (m_data != nullptr) {
        std::memcpy(&count, GetBlock(), 2);
    }
    return count;
}

const char* MotionSetNodeList::GetName(int32_t index) const {
    const uint32_t table = Word(kNameTable);
    if (table == 0 || index < 0 || index >= Count()) {
        return nullptr;
    }
    uint32_t name = 0;
    std::memcpy(&name, GetBlock() + table + 4 * static_cast<uint64_t>(index), 4);
    return name != 0 ? reinterpret_cast<const char*>(GetBlock() + name) : nullptr;
}

const BoneTransform* MotionSetNodeList::GetRestPose() const {
    const uint32_t rest = Word(kRestPose);
    return rest != 0 ? reinterpret_cast<const BoneTransform*>(GetBlock() + rest) : nullptr;
}

NodeNameList* MotionSetNodeList::CloneInto(void* memory) const {
    if (memory == nullptr) {
        return nullptr;
    }
    auto* copy = new (memory) MotionSetNodeList(GetBlock());
    copy->m_tag = m_tag;
    return copy;
}

SkeletonNodeList::SkeletonNodeList(const Skeleton& skeleton) : NodeNameList(&skeleton, skeleton.sectionValue) {}

int32_t SkeletonNodeList::Count() const {
    return Source().GetBoneCount();
}

const char* SkeletonNodeList::GetName(int32_t index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    const std::string& name = Source().GetBoneName(index);
    return name.empty() ? nullptr : name.c_str();
}

const BoneTransform* SkeletonNodeList::GetRestPose() const {
    return Source().HasRestTransforms() ? Source().GetRestTransform(0) : nullptr;
}

uint32_t SkeletonNodeList::GetIdA() const {
    return static_cast<uint32_t>(Source().GetIdentity(0));
}

uint32_t SkeletonNodeList::GetIdB() const {
    return static_cast<uint32_t>(Source().GetIdentity(1));
}

NodeNameList* SkeletonNodeList::CloneInto(void* memory) const {
    if (memory == nullptr) {
        return nullptr;
    }
    auto* copy = new (memory) SkeletonNodeList(Source());
    copy->m_tag = m_tag;
    return copy;
}

} // namespace Vantor
