#include "tools/EffectPackageWriter.h"

namespace Velk::Tools {

namespace {

void PutEffectPackageU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int shift = 0; shift < 4; ++shift) {
        bytes[offset + static_cast<size_t>(shift)] = static_cast<uint8_t>(value >> (8 * shift));
    }
}

void PutEffectPackageU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

std::vector<uint8_t> BuildEffectPackage(const std::vector<EffectPackageEffect>& effects) {
    constexpr size_t kHeader = 20;
    constexpr size_t kEffect = 48;
    constexpr size_t kPart = 12;
    std::vector<uint8_t> bytes(kHeader + kEffect * effects.size(), 0);
    bytes[0] = '#';
    bytes[1] = 'E';
    bytes[2] = 'P';
    bytes[3] = 'K';
    PutEffectPackageU16(bytes, 12, static_cast<uint16_t>(effects.size()));
    PutEffectPackageU32(bytes, 16, effects.empty() ? 0u : static_cast<uint32_t>(kHeader));
    for (size_t e = 0; e < effects.size(); ++e) {
        const size_t effect = kHeader + kEffect * e;
        const std::vector<EffectPackagePart>& parts = effects[e].parts;
        if (parts.empty()) {
            continue;
        }
        const size_t records = bytes.size();
        bytes.resize(records + kPart * parts.size(), 0);
        PutEffectPackageU16(bytes, effect + 30, static_cast<uint16_t>(parts.size()));
        PutEffectPackageU32(bytes, effect + 32, static_cast<uint32_t>(records - effect));
        for (size_t p = 0; p < parts.size(); ++p) {
            const size_t record = records + kPart * p;
            const EffectPackagePart& part = parts[p];
            bytes[record + 3] = static_cast<uint8_t>(part.names.size());
            PutEffectPackageU16(bytes, record + 4, part.clipIndex);
            if (part.names.empty()) {
                continue;
            }
            const size_t table = bytes.size();
            bytes.resize(table + 4 * part.names.size(), 0);
            PutEffectPackageU32(bytes, record + 8, static_cast<uint32_t>(table - record));
            for (size_t n = 0; n < part.names.size(); ++n) {
                const size_t name = bytes.size();
                bytes.insert(bytes.end(), part.names[n].begin(), part.names[n].end());
                bytes.push_back(0);
                PutEffectPackageU32(bytes, table + 4 * n, static_cast<uint32_t>(name - record));
            }
        }
    }
    return bytes;
}

} // namespace Velk::Tools
