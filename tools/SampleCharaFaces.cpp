#include "tools/SampleCharaFaces.h"

#include "game/resource/MessageTable.h"
#include "tools/CardDatabaseWriter.h"
#include "tools/DdsImageWriter.h"
#include "tools/LayoutFileWriter.h"
#include "tools/SampleCharaTables.h"
#include "tools/ShaderPackWriter.h"

#include <cctype>

namespace Velk::Tools {

namespace {

constexpr const char* kFaceFolder = "resource/Menu/character/sprite/bc";
constexpr int32_t kLanguageCount = 9;
constexpr size_t kSampleFaceCount = 3;
constexpr int32_t kSampleFaceImages = 2;

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::vector<uint8_t> ImagePack(int32_t images, uint32_t rgba) {
    std::vector<EmbEntry> entries;
    for (int32_t i = 0; i < images; ++i) {
        entries.push_back({"", BuildDdsImage(8, 8, rgba + static_cast<uint32_t>(i))});
    }
    return BuildEmbContainer(entries, false);
}

} // namespace

std::vector<uint8_t> MakeCharaCommonLayout() {
    std::vector<std::string> names;
    for (int32_t scene = 0; scene < kSampleCharaLayoutScenes; ++scene) {
        names.push_back("CharaFace" + std::to_string(scene));
    }
    LayoutFileSpec spec = MakeSimpleLayout(names, 10);
    std::vector<int16_t> keys;
    for (int16_t key = 0; key < kSampleCharaPatternKeys; ++key) {
        keys.push_back(key);
    }
    for (LayoutNodeSpec& node : spec.nodes) {
        node.pattern = MakeLayoutTrack(static_cast<int16_t>(kSampleCharaPatternKeys), false, keys);
    }
    return WriteLayoutFile(spec);
}

std::vector<SampleCharaFaceFile> MakeCharaFaceFiles(const SampleCharaFace& face, int32_t faceImages) {
    const std::string stem = std::string(kFaceFolder) + Lower(face.code) + "/MN" + face.code + "_";
    std::vector<SampleCharaFaceFile> files;
    files.push_back({stem + face.stem + "_FACE.emb", ImagePack(faceImages, 0xFF406080u)});
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        files.push_back({stem + "B0" + Vantor::Velk::LanguageSuffix(language) + ".emb", ImagePack(1, 0xFF808080u)});
    }
    return files;
}

std::vector<SampleCharaFace> SampleCharaFaces(const SampleCharaData& data, size_t count) {
    std::vector<SampleCharaFace> faces;
    for (size_t i = 0; i < data.names.size() && faces.size() < count; ++i) {
        const std::string& code = data.codes[i];
        const SampleCharaRow& main = data.readings[static_cast<size_t>(data.names[i].dictionaryIndex)];
        if (code.rfind("AV", 0) == 0 || main.variant < 0 || main.variant > 9) {
            continue;
        }
        faces.push_back({code, "B" + std::to_string(main.variant)});
    }
    return faces;
}

bool WriteSampleCharaFaces(const std::filesystem::path& root, std::string* error) {
    if (!CardDatabaseWriter::WriteBytes(root / kSampleCharaCommonLayoutPath, MakeCharaCommonLayout(), error)) {
        return false;
    }
    const SampleCharaData data = MakeSampleCharaData(SampleAvatarRaceLabels());
    for (const SampleCharaFace& face : SampleCharaFaces(data, kSampleFaceCount)) {
        for (const SampleCharaFaceFile& file : MakeCharaFaceFiles(face, kSampleFaceImages)) {
            if (!CardDatabaseWriter::WriteBytes(root / file.path, file.bytes, error)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace Velk::Tools
