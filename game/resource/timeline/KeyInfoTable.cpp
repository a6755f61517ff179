// The record classes by type: how to make a default record and how to copy one member by member.
// Every single slot has a class; the Lod slot (a list) has its own.

#include "game/resource/timeline/AnimInfo.h"
#include "game/resource/timeline/BgInfo.h"
#include "game/resource/timeline/CameraInfo.h"
#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/EffectInfo.h"
#include "game/resource/timeline/FadeInfo.h"
#include "game/resource/timeline/LightInfo.h"
#include "game/resource/timeline/KeyInfo.h"
#include "game/resource/timeline/LodInfo.h"
#include "game/resource/timeline/PostEffectInfo.h"
#include "game/resource/timeline/SoundInfo.h"
#include "game/resource/timeline/SpriteInfo.h"
#include "game/resource/timeline/SystemFontInfo.h"

#include <array>

namespace Vantor::Velk {

namespace {

struct KeyInfoClass {
    std::shared_ptr<KeyInfo> (*make)() = nullptr;
    bool (*assign)(KeyInfo& target, const KeyInfo& source) = nullptr;
};

template <class Record> std::shared_ptr<KeyInfo> MakeTableRecord() {
    return MakeKeyRecord<Record>();
}

template <class Record> bool AssignTableRecord(KeyInfo& target, const KeyInfo& source) {
    auto* to = dynamic_cast<Record*>(&target);
    const auto* from = dynamic_cast<const Record*>(&source);
    if (to == nullptr || from == nullptr) {
        return false;
    }
    *to = *from;
    return true;
}

template <class Record> constexpr KeyInfoClass KeyInfoClassOf() {
    return {&MakeTableRecord<Record>, &AssignTableRecord<Record>};
}

using KeyInfoClassTable = std::array<KeyInfoClass, LineType::kSlotCount>;

KeyInfoClassTable MakeKeyInfoClassTable() {
    KeyInfoClassTable table{};
    table[LineType::Camera] = KeyInfoClassOf<CameraInfo>();
    table[LineType::ManualCamera] = KeyInfoClassOf<ManualCameraInfo>();
    table[LineType::CameraOption] = KeyInfoClassOf<CameraOptionInfo>();
    table[LineType::Light] = KeyInfoClassOf<LightInfo>();
    table[LineType::Animation] = KeyInfoClassOf<AnimInfo>();
    table[LineType::Null] = KeyInfoClassOf<NullInfo>();
    table[LineType::Bg] = KeyInfoClassOf<BgInfo>();
    table[LineType::Effect] = KeyInfoClassOf<EffectInfo>();
    table[LineType::TransformTarget] = KeyInfoClassOf<TransformTargetInfo>();
    table[LineType::Lod] = KeyInfoClassOf<LodInfo>();
    table[LineType::Sprite] = KeyInfoClassOf<SpriteInfo>();
    table[LineType::Movie] = KeyInfoClassOf<MovieInfo>();
    table[LineType::Sound] = KeyInfoClassOf<SoundInfo>();
    table[LineType::SoundTable] = KeyInfoClassOf<SoundTableInfo>();
    table[LineType::SystemFont] = KeyInfoClassOf<SystemFontInfo>();
    table[LineType::Timeline] = KeyInfoClassOf<TimelineInfo>();
    table[LineType::Priority] = KeyInfoClassOf<PriorityInfo>();
    table[LineType::Speed] = KeyInfoClassOf<SpeedInfo>();
    table[LineType::LineSpeed] = KeyInfoClassOf<LineSpeedInfo>();
    table[LineType::Flag] = KeyInfoClassOf<FlagInfo>();
    table[LineType::Group] = KeyInfoClassOf<GroupInfo>();
    table[LineType::FadeInOut] = KeyInfoClassOf<FadeInOutInfo>();
    table[LineType::PostEffect] = KeyInfoClassOf<PostEffectInfo>();
    table[LineType::FadeTarget] = KeyInfoClassOf<FadeTargetInfo>();
    table[LineType::BlackOut] = KeyInfoClassOf<BlackOutInfo>();
    return table;
}

const KeyInfoClassTable& KeyInfoClasses() {
    static const KeyInfoClassTable table = MakeKeyInfoClassTable();
    return table;
}

const KeyInfoClass* FindKeyInfoClass(int32_t type) {
    if (!LineType::IsSlot(type)) {
        return nullptr;
    }
    const KeyInfoClass& entry = KeyInfoClasses()[static_cast<size_t>(type)];
    return entry.make != nullptr ? &entry : nullptr;
}

} // namespace

std::shared_ptr<KeyInfo> MakeDefaultKeyInfo(int32_t type) {
    const KeyInfoClass* entry = FindKeyInfoClass(type);
    return entry != nullptr ? entry->make() : nullptr;
}

bool AssignKeyInfo(KeyInfo& target, const KeyInfo& source) {
    const KeyInfoClass* entry = FindKeyInfoClass(source.type);
    return entry != nullptr && entry->assign(target, source);
}

bool HasKeyInfoClass(int32_t type) {
    return FindKeyInfoClass(type) != nullptr;
}

} // namespace Vantor::Velk
