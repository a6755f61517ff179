#include "tools/ShaderPackWriter.h"

#include <fstream>
#include <system_error>

namespace Velk::Tools {

namespace {

void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        (*out)[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

constexpr size_t kHeaderSize = 32;
constexpr size_t kRowSize = 8;

} // namespace

std::vector<uint8_t> BuildEmbContainer(const std::vector<EmbEntry>& entries, bool withNames) {
    const size_t count = entries.size();
    const size_t table = kHeaderSize;
    const size_t names = table + count * kRowSize;
    std::vector<uint8_t> out(withNames ? names + count * 4 : names, 0);
    out[0] = 0x23;
    out[1] = 0x45;
    out[2] = 0x4D;
    out[3] = 0x42;
    PutU32(&out, 12, static_cast<uint32_t>(count));
    PutU32(&out, 24, static_cast<uint32_t>(table));
    PutU32(&out, 28, withNames ? static_cast<uint32_t>(names) : 0);
    if (withNames) {
        for (size_t i = 0; i < count; ++i) {
            PutU32(&out, names + i * 4, static_cast<uint32_t>(out.size()));
            out.insert(out.end(), entries[i].name.begin(), entries[i].name.end());
            out.push_back(0);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].data.empty()) {
            continue;
        }
        while (out.size() % 16 != 0) {
            out.push_back(0);
        }
        const size_t row = table + i * kRowSize;
        PutU32(&out, row, static_cast<uint32_t>(out.size() - row));
        PutU32(&out, row + 4, static_cast<uint32_t>(entries[i].data.size()));
        out.insert(out.end(), entries[i].data.begin(), entries[i].data.end());
    }
    return out;
}

std::vector<uint8_t> BuildTechniqueTable(const std::vector<std::string>& lines) {
    constexpr size_t kTable = 20;
    std::vector<uint8_t> out(kTable + lines.size() * 4, 0);
    PutU32(&out, 12, static_cast<uint32_t>(lines.size()));
    PutU32(&out, 16, static_cast<uint32_t>(kTable));
    for (size_t i = 0; i < lines.size(); ++i) {
        PutU32(&out, kTable + i * 4, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), lines[i].begin(), lines[i].end());
        out.push_back(0);
    }
    return out;
}

bool WriteBinaryFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (ec || !out) {
        if (error != nullptr) {
            *error = "cannot write " + path.string();
        }
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        if (error != nullptr) {
            *error = "cannot write " + path.string();
        }
        return false;
    }
    return true;
}

bool WriteShaderPack(const std::filesystem::path& root, const std::vector<EmbEntry>& vertexShaders,
                     const std::vector<EmbEntry>& pixelShaders, const std::vector<std::string>& techniques,
                     std::string* error) {
    const std::filesystem::path folder = root / "resource" / "common" / "shader";
    return WriteBinaryFile(folder / "game_shader_vs.emb", BuildEmbContainer(vertexShaders, true), error) &&
           WriteBinaryFile(folder / "game_shader_ps.emb", BuildEmbContainer(pixelShaders, true), error) &&
           WriteBinaryFile(folder / "game_technique_sds.sds", BuildTechniqueTable(techniques), error);
}

} // namespace Velk::Tools
