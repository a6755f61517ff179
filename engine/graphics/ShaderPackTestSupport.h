#pragma once
// For tests only: images of shader packages (EMB containers with a name table), technique tables
// and shader blobs with a given vertex input signature.

#include "platform/gpu/ShaderBlob.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::ShaderPackTest {

inline void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        (*out)[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// An EMB image with named entries (empty data = absent entry).
inline std::vector<uint8_t> Emb(const std::vector<std::pair<std::string, std::string>>& entries) {
    const size_t count = entries.size();
    const size_t table = 32;
    const size_t names = table + count * 8;
    std::vector<uint8_t> out(names + count * 4, 0);
    std::memcpy(out.data(), "#EMB", 4);
    PutU32(&out, 12, static_cast<uint32_t>(count));
    PutU32(&out, 24, static_cast<uint32_t>(table));
    PutU32(&out, 28, static_cast<uint32_t>(names));
    for (size_t i = 0; i < count; ++i) {
        PutU32(&out, names + i * 4, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), entries[i].first.begin(), entries[i].first.end());
        out.push_back(0);
    }
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].second.empty()) {
            continue;
        }
        const size_t row = table + i * 8;
        PutU32(&out, row, static_cast<uint32_t>(out.size() - row));
        PutU32(&out, row + 4, static_cast<uint32_t>(entries[i].second.size()));
        out.insert(out.end(), entries[i].second.begin(), entries[i].second.end());
    }
    return out;
}

// A technique table image: row count at 12, row-offset table at 16, zero-terminated rows.
inline std::vector<uint8_t> Techniques(const std::vector<std::string>& lines) {
    std::vector<uint8_t> out(20 + lines.size() * 4, 0);
    PutU32(&out, 12, static_cast<uint32_t>(lines.size()));
    PutU32(&out, 16, 20);
    for (size_t i = 0; i < lines.size(); ++i) {
        PutU32(&out, 20 + i * 4, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), lines[i].begin(), lines[i].end());
        out.push_back(0);
    }
    return out;
}

// A shader blob of the stage whose input signature holds the given (semantic, index) pairs, as a
// string for Emb.
inline std::string Blob(Platform::Gpu::ShaderStage stage,
                        const std::vector<std::pair<std::string, uint32_t>>& inputs = {{"POSITION", 0}}) {
    Platform::Gpu::ShaderBlobDesc desc;
    desc.stage = stage;
    for (const auto& [semantic, index] : inputs) {
        Platform::Gpu::SignatureParameter parameter;
        parameter.semanticName = semantic;
        parameter.semanticIndex = index;
        desc.inputs.push_back(parameter);
    }
    const std::vector<uint8_t> bytes = Platform::Gpu::BuildShaderBlob(desc);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace Vantor::ShaderPackTest
