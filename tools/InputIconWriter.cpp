#include "tools/InputIconWriter.h"

#include "tools/ShaderPackWriter.h"

namespace Velk::Tools {

bool WriteInputIcons(const std::filesystem::path& root, const std::vector<std::vector<uint8_t>>& images,
                     std::string* error) {
    std::vector<EmbEntry> entries;
    for (const std::vector<uint8_t>& image : images) {
        entries.push_back(EmbEntry{"", image});
    }
    return WriteBinaryFile(root / kInputIconPath, BuildEmbContainer(entries, false), error);
}

} // namespace Velk::Tools
