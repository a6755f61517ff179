#include "tools/MaterialSetImageWriter.h"

#include "engine/graphics/MaterialSetImage.h"
#include "tools/ImageBuffer.h"

#include <cstring>

namespace Velk::Tools {

namespace MatSetImage = Vantor::MaterialSetImage;

MaterialSetImageParameter MaterialSetImageWriter::Float(const std::string& name, float value, uint16_t kind) {
    MaterialSetImageParameter parameter{name, 0, kind, 0};
    std::memcpy(&parameter.value, &value, 4);
    return parameter;
}

MaterialSetImageParameter MaterialSetImageWriter::Integer(const std::string& name, int32_t value, uint16_t kind) {
    return {name, 1, kind, static_cast<uint32_t>(value)};
}

std::vector<uint8_t> MaterialSetImageWriter::Write() const {
    ImageBuffer out;
    const uint32_t header = out.Reserve(32);
    out.PutBytes(header, MatSetImage::kMagic, sizeof(MatSetImage::kMagic));
    out.Put<uint16_t>(header + MatSetImage::kMarkerOffset, MatSetImage::kMarker);
    out.Put<uint16_t>(header + MatSetImage::kVersionA, versionA);
    out.Put<uint16_t>(header + MatSetImage::kVersionB, versionB);

    const uint32_t table = out.Reserve(MatSetImage::kTableHeaderBytes + 4 * materials.size());
    out.Put<uint32_t>(header + MatSetImage::kMaterialTable, table);
    out.Put<uint16_t>(table, static_cast<uint16_t>(materials.size()));
    for (size_t m = 0; m < materials.size(); ++m) {
        const MaterialSetImageMaterial& material = materials[m];
        const uint32_t record =
            out.Reserve(MatSetImage::kRecordHeaderBytes + MatSetImage::kParameterBytes * material.parameters.size(), 4);
        out.Put<uint32_t>(table + MatSetImage::kTableHeaderBytes + 4 * static_cast<uint32_t>(m), record - table);
        out.PutName(record, material.name, MatSetImage::kNameBytes);
        out.PutName(record + MatSetImage::kRecordTechnique, material.technique, MatSetImage::kNameBytes);
        out.Put<uint16_t>(record + MatSetImage::kRecordParameterCount, static_cast<uint16_t>(material.parameters.size()));
        out.Put<int16_t>(record + MatSetImage::kRecordVariantIndex, material.variantIndex);
        for (size_t p = 0; p < material.parameters.size(); ++p) {
            const MaterialSetImageParameter& parameter = material.parameters[p];
            const uint32_t at = record + MatSetImage::kRecordHeaderBytes + MatSetImage::kParameterBytes * static_cast<uint32_t>(p);
            out.PutName(at, parameter.name, MatSetImage::kNameBytes);
            out.Put<uint16_t>(at + 32, parameter.valueType);
            out.Put<uint16_t>(at + 34, parameter.kind);
            out.Put<uint32_t>(at + 36, parameter.value);
        }
    }

    if (!variants.empty() || variantTable) {
        const uint32_t variantBase = out.Reserve(MatSetImage::kVariantEntries + 4 * variants.size());
        out.Put<uint32_t>(header + MatSetImage::kVariantTable, variantBase);
        out.Put<uint16_t>(variantBase, static_cast<uint16_t>(variants.size()));
        for (size_t v = 0; v < variants.size(); ++v) {
            if (!variants[v].present) {
                continue;
            }
            const uint32_t entry = out.Reserve(MatSetImage::kVariantEntryBytes + variants[v].data.size(), 4);
            out.Put<uint32_t>(entry + MatSetImage::kVariantEntryKind, variants[v].kind);
            out.Put<uint32_t>(entry + MatSetImage::kVariantEntryDataSize, static_cast<uint32_t>(variants[v].data.size()));
            out.Put<uint32_t>(entry + MatSetImage::kVariantEntryData, MatSetImage::kVariantEntryBytes);
            out.PutBytes(entry + MatSetImage::kVariantEntryBytes, variants[v].data.data(), variants[v].data.size());
            out.Put<uint32_t>(variantBase + MatSetImage::kVariantEntries + 4 * static_cast<uint32_t>(v), entry - variantBase);
        }
    }
    return out.Finish();
}

} // namespace Velk::Tools
