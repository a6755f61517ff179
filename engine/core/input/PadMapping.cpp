#include "engine/core/input/PadMapping.h"

#include "platform/os/PrivateProfile.h"
#include "platform/os/Text.h"

#include <string_view>
#include <vector>

namespace Vantor {
namespace {

// Raw axis names of the controller sections, in raw axis order (also the target names).
constexpr std::u16string_view kAxisNames[kPadAxisCount] = {u"Analog_LX", u"Analog_LY", u"Analog_LZ",
                                                           u"Analog_RX", u"Analog_RY", u"Analog_RZ"};

// Key names of the raw button bits; empty for bits without a key.
constexpr std::u16string_view kRawButtonNames[kPadButtonBits] = {
    u"DPad_Up",   u"DPad_Down", u"DPad_Left", u"DPad_Right", u"",          u"",          u"",          u"",
    u"",          u"",          u"",          u"",           u"",          u"",          u"",          u"",
    u"Button_01", u"Button_02", u"Button_03", u"Button_04",  u"Button_05", u"Button_06", u"Button_07", u"Button_08",
    u"Button_09", u"Button_10", u"Button_11", u"Button_12",  u"Button_13", u"Button_14", u"Button_15", u"Button_16"};

// Names of the logical button bits a button key may give; empty for bits without a name.
constexpr std::u16string_view kLogicalButtonNames[kPadButtonBits] = {
    u"Up", u"Down", u"Left", u"Right", u"",   u"",   u"",     u"",      u"",   u"",   u"",   u"",   u"", u"", u"", u"",
    u"A",  u"B",    u"X",    u"Y",     u"LB", u"RB", u"Back", u"Start", u"LS", u"RS", u"LT", u"RT", u"", u"", u"", u""};

constexpr uint32_t kValueUnits = 1024;
constexpr uint32_t kListUnits = 4096;

// Whether the section holds the key (names compared without regard to ASCII case).
bool SectionHasKey(const std::u16string& section, std::u16string_view key, const char16_t* fileName) {
    std::vector<char16_t> list(kListUnits);
    const uint32_t length =
        Platform::Os::GetPrivateProfileString(section.c_str(), nullptr, u"", list.data(), kListUnits, fileName);
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    size_t start = 0;
    while (start < length && list[start] != 0) {
        size_t end = start;
        while (end < length && list[end] != 0) {
            ++end;
        }
        const std::u16string_view name(list.data() + start, end - start);
        if (name.size() == key.size()) {
            bool same = true;
            for (size_t i = 0; i < key.size() && same; ++i) {
                same = lower(name[i]) == lower(key[i]);
            }
            if (same) {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

std::u16string ReadText(const std::u16string& section, std::u16string_view key, const char16_t* fileName) {
    std::vector<char16_t> value(kValueUnits);
    const std::u16string keyText(key);
    const uint32_t length = Platform::Os::GetPrivateProfileString(section.c_str(), keyText.c_str(), u"", value.data(),
                                                                  kValueUnits, fileName);
    return std::u16string(value.data(), length);
}

int32_t ReadInt(const std::u16string& section, std::u16string_view key, const char16_t* fileName) {
    const std::u16string keyText(key);
    return static_cast<int32_t>(Platform::Os::GetPrivateProfileInt(section.c_str(), keyText.c_str(), 0, fileName));
}

template <size_t N> int32_t IndexOf(const std::u16string_view (&names)[N], const std::u16string& text) {
    for (size_t i = 0; i < N; ++i) {
        if (!names[i].empty() && names[i] == text) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

} // namespace

PadMapping PadMapping::Identity() {
    PadMapping mapping;
    for (int32_t j = 0; j < kPadAxisCount; ++j) {
        mapping.axes[static_cast<size_t>(j)] = PadAxisMapping{j, 0, 32767, 0};
    }
    for (int32_t b = 0; b < kPadButtonBits; ++b) {
        mapping.buttonMap[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
    }
    return mapping;
}

bool operator==(const PadMapping& a, const PadMapping& b) {
    for (size_t j = 0; j < a.axes.size(); ++j) {
        const PadAxisMapping& x = a.axes[j];
        const PadAxisMapping& y = b.axes[j];
        if (x.target != y.target || x.offset != y.offset || x.range != y.range || x.deadZone != y.deadZone) {
            return false;
        }
    }
    return a.buttonMap == b.buttonMap;
}

void PadMappingRegistry::Set(const std::string& uid, const PadMapping& mapping) {
    m_mappings[uid] = mapping;
}

const PadMapping* PadMappingRegistry::Find(const std::string& uid) const {
    auto it = m_mappings.find(uid);
    return it == m_mappings.end() ? nullptr : &it->second;
}

void PadMappingRegistry::Clear() {
    m_mappings.clear();
}

void PadMappingRegistry::RegisterBuiltIns() {
    size_t count = 0;
    const PadMappingRow* rows = GetBuiltInPadMappings(&count);
    for (size_t i = 0; i < count; ++i) {
        Set(rows[i].uid, rows[i].mapping);
    }
}

int32_t ApplyPadMappingSections(PadMappingRegistry& registry, const char16_t* fileName) {
    if (fileName == nullptr || fileName[0] == 0) {
        return 0;
    }
    int32_t applied = 0;
    for (int32_t n = 0;; ++n) {
        const std::u16string section = Platform::Os::Utf8ToUtf16("PAD" + std::to_string(n));
        if (!SectionHasKey(section, u"UID", fileName)) {
            break;
        }
        const std::string uid = Platform::Os::Utf16ToUtf8(ReadText(section, u"UID", fileName));
        const PadMapping* registered = registry.Find(uid);
        if (registered == nullptr) {
            continue;
        }
        PadMapping mapping = *registered;
        for (int32_t j = 0; j < kPadAxisCount; ++j) {
            const std::u16string name(kAxisNames[j]);
            PadAxisMapping& axis = mapping.axes[static_cast<size_t>(j)];
            axis.target = IndexOf(kAxisNames, ReadText(section, name + u"/Target", fileName));
            axis.offset = ReadInt(section, name + u"/Offset", fileName);
            axis.range = ReadInt(section, name + u"/Range", fileName);
            axis.deadZone = ReadInt(section, name + u"/DeadZone", fileName);
        }
        for (int32_t b = 0; b < kPadButtonBits; ++b) {
            const std::u16string_view name = kRawButtonNames[b];
            if (!name.empty()) {
                mapping.buttonMap[static_cast<size_t>(b)] =
                    static_cast<uint8_t>(IndexOf(kLogicalButtonNames, ReadText(section, name, fileName)));
            }
        }
        registry.Set(uid, mapping);
        ++applied;
    }
    return applied;
}

} // namespace Vantor
