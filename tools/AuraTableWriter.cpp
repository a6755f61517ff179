#include "tools/AuraTableWriter.h"

#include <algorithm>
#include <cstring>

namespace Velk::Tools {

namespace {

void PutText(uint8_t* at, const std::string& text) {
    std::memcpy(at, text.data(), std::min<size_t>(text.size(), 31));
}

} // namespace

std::vector<uint8_t> AuraTableWriter::Write() const {
    constexpr size_t kRow = 156;
    const size_t rowBytes = stride > 0 ? static_cast<size_t>(stride) : 0;
    std::vector<uint8_t> out(8 + rowBytes * rows.size(), 0);
    const int32_t count = declaredCount >= 0 ? declaredCount : static_cast<int32_t>(rows.size());
    std::memcpy(out.data(), &count, 4);
    std::memcpy(out.data() + 4, &stride, 4);
    for (size_t i = 0; i < rows.size(); ++i) {
        uint8_t row[kRow] = {};
        const AuraTableRowSpec& spec = rows[i];
        PutText(row, spec.name);
        std::memcpy(row + 32, &spec.variant, 4);
        std::memcpy(row + 36, &spec.subVariant, 4);
        std::memcpy(row + 40, spec.intensityLevels.data(), 24);
        std::memcpy(row + 64, spec.opacityLevels.data(), 24);
        PutText(row + 92, spec.auraPackage);
        PutText(row + 124, spec.sparkPackage);
        std::memcpy(out.data() + 8 + rowBytes * i, row, std::min(rowBytes, kRow));
    }
    return out;
}

} // namespace Velk::Tools
