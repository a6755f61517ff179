#include "tools/MaterialSetImageWriter.h"

#include "engine/graphics/MaterialSetImage.h"
#include "tools/ImageBuffer.h"

#include <cstring>

namespace Velk::Tools {

namespace Layout = Vantor::MaterialSetImage;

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
    out.PutBytes(header, Layout::kMagic, sizeof(Layout::kMagic));
    out.Put<uint16_t>(header + Layout::kMarkerOffset, Layout::kMarker);
    out.Put<uint16_t>(header + Layout::kVersionA, versionA);
    out.Put<uint16_t>(header + Layout::kVersionB, versionB);

    const uint32_t table = out.Reserve(Layout::kTableHeaderBytes + 4 * materials.size());
    out.Put<uint32_t>(header + Layout::kMaterialTable, table);
    out.Put<uint16_t>(table, static_cast<uint16_t>(materials.size()));
    for (size_t m = 0; m < materials.size(); ++m) {
        const MaterialSetImageMaterial& material = materials[m];
        const uint32_t record =
            out.Reserve(Layout::kRecordHeaderBytes + Layout::kParameterBytes * material.parameters.size(), 4);
        out.Put<uint32_t>(table + Layout::kTableHeaderBytes + 4 * static_cast<uint32_t>(m), record - table);
        out.PutName(record, material.name, Layout::kNameBytes);
        out.PutName(record + Layout::kRecordTechnique, material.technique, Layout::kNameBytes);
        out.Put<uint16_t>(record + Layout::kRecordParameterCount, static_cast<uint16_t>(material.parameters.size()));
        out.Put<int16_t>(record + Layout::kRecordVariantIndex, material.variantIndex);
        for (size_t p = 0; p < material.parameters.size(); ++p) {
            const MaterialSetImageParameter& parameter = material.parameters[p];
            const uint32_t at = record + Layout::kRecordHeaderBytes + Layout::kParameterBytes * static_cast<uint32_t>(p);
            out.PutName(at, parameter.name, Layout::kNameBytes);
            out.Put<uint16_t>(at + 32, parameter.valueType);
            out.Put<uint16_t>(at + 34, parameter.kind);
            out.Put<uint32_t>(at + 36, parameter.value);
        }
    }

    if (!variants.empty() || variantTable) {
        const uint32_t variantBase = out.Reserve(Layout::kVariantEntries + 4 * variants.size());
        out.Put<uint32_t>(header + Layout::kVariantTable, variantBase);
        out.Put<uint16_t>(variantBase, static_cast<uint16_t>(variants.size()));
        for (size_t v = 0; v < variants.size(); ++v) {
            if (!variants[v].present) {
                continue;
            }
            const uint32_t entry = out.Reserve(Layout::kVariantEntryBytes + variants[v].data.size(), 4);
            out.Put<uint32_t>(entry + Layout::kVariantEntryKind, variants[v].kind);
            out.Put<uint32_t>(entry + Layout::kVariantEntryDataSize, static_cast<uint32_t>(variants[v].data.size()));
            out.Put<uint32_t>(entry + Layout::kVariantEntryData, Layout::kVariantEntryBytes);
            out.PutBytes(entry + Layout::kVariantEntryBytes, variants[v].data.data(), variants[v].data.size());
            out.Put<uint32_t>(variantBase + Layout::kVariantEntries + 4 * static_cast<uint32_t>(v), entry - variantBase);
        }
    }
    return out.Finish();
}

} // namespace Velk::Tools
