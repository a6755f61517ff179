#include "game/resource/LayoutFileResource.h"

#include "engine/core/Log.h"
#include "engine/graphics/LayoutFile.h"

namespace Vantor::Velk {

bool CheckLayoutData(const uint8_t* data, size_t size, const std::string& package, int32_t index) {
    std::string reason;
    if (Vantor::LayoutFile::CheckLayoutFile(data, size, &reason)) {
        return true;
    }
    LogPrint("Resource", "package %s: layout %d rejected: %s", package.c_str(), index, reason.c_str());
    return false;
}

LayoutFileResource::LayoutFileResource(std::vector<uint8_t> bytes, const std::string& name)
    : m_bytes(std::move(bytes)) {
    m_valid = CheckLayoutData(m_bytes.data(), m_bytes.size(), name, 0);
}

} // namespace Vantor::Velk
