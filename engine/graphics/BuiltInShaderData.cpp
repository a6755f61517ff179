#include "engine/graphics/BuiltInShaderData.h"

#include "engine/core/Log.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"

#include "platform/os/Files.h"
#include "platform/os/Folders.h"

#include <cstdint>

namespace Vantor::BuiltInShaderData {

namespace {

constexpr const char* kBuiltInDataLog = "Graphics";

bool ReadBuiltInFile(const std::string& root, const char* path, std::string* bytes) {
    const std::string full = root.empty() ? std::string(path) : root + "/" + path;
    if (Platform::Os::ReadWholeFile(Platform::Os::ToSystemPath(full), bytes) != Platform::Os::FileReadResult::Ok) {
        LogPrint(kBuiltInDataLog, "built-in shader data %s could not be read", full.c_str());
        return false;
    }
    return true;
}

const uint8_t* BuiltInBytes(const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

} // namespace

bool Install(const std::string& root) {
    std::string vertex;
    std::string pixel;
    std::string techniques;
    std::string defaults;
    if (!ReadBuiltInFile(root, kVertexShaderPath, &vertex) || !ReadBuiltInFile(root, kPixelShaderPath, &pixel) ||
        !ReadBuiltInFile(root, kTechniquePath, &techniques) || !ReadBuiltInFile(root, kDefaultShaderPath, &defaults)) {
        return false;
    }
    if (!ShaderTable::CheckPackage(BuiltInBytes(vertex), vertex.size()) ||
        !ShaderTable::CheckPackage(BuiltInBytes(pixel), pixel.size()) ||
        !TechniqueRegistry::CheckTable(BuiltInBytes(techniques), techniques.size()) ||
        !DefaultShaderSet::CheckPackage(BuiltInBytes(defaults), defaults.size())) {
        LogPrint(kBuiltInDataLog, "built-in shader data refused: a file is not in its format");
        return false;
    }
    DefaultShaderSet& defaultSet = DefaultShaderSet::GetInstance();
    defaultSet.SetPackage(BuiltInBytes(defaults), defaults.size());
    // Default shaders the running device refuses make the file as bad as one out of its format.
    if (CurrentNativeDevice().device != nullptr && !defaultSet.Build()) {
        defaultSet.SetPackage(nullptr, 0);
        LogPrint(kBuiltInDataLog, "built-in shader data refused: the default shaders cannot be made");
        return false;
    }
    VertexShaderTable::GetInstance().SetBuiltInPackage(BuiltInBytes(vertex), vertex.size());
    PixelShaderTable::GetInstance().SetBuiltInPackage(BuiltInBytes(pixel), pixel.size());
    TechniqueRegistry::GetInstance().SetBuiltInTable(BuiltInBytes(techniques), techniques.size());
    return true;
}

} // namespace Vantor::BuiltInShaderData
