#pragma once
// The two records a model set file's parts become (a placed model entry, or a model part with its
// model, material and texture files), their lists, and the loading of a model part's files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Velk {

// A loaded file shared between records; copies of a record share it.
using SharedResource = std::shared_ptr<void>;

// Loads one file: (path, flag byte) -> the shared resource the record keeps (null when the loader
// decides a missing file gives nothing).
using ModelSetFileLoader = std::function<SharedResource(const std::string& path, uint8_t flag)>;

struct ModelSetPart {
    std::array<uint64_t, 4> partData{}; // zero when made by the model set reader
    SharedResource model;
    SharedResource materials; // ".emm"
    SharedResource textures;  // ".emb"
};

struct ModelSetEntry {
    static constexpr size_t kRecordSize = 100;
    static constexpr size_t kPlacementSize = 96;

    std::array<uint8_t, kPlacementSize> placement{}; // the record's first 96 bytes
    uint32_t recordValue = 0;                        // bytes 96..99 of the record
    std::array<uint64_t, 5> userWords{};             // filled later by the users
    std::array<SharedResource, 4> slotFiles;         // file slots 0..3
    int32_t value = 0;
    float scale = 1.0f;

    // Fills *out from a 100-byte entry record. False (nothing changed) when the record is shorter.
    static bool FromRecord(std::span<const uint8_t> record, ModelSetEntry* out);
};

// A growable array that grows by half its capacity (at least by one element) when full. Elements
// are copied in; copies share their resources.
template <typename T> class ModelSetList {
public:
    void Append(const T& element) {
        if (m_elements.size() == m_elements.capacity()) {
            const size_t capacity = m_elements.capacity();
            const size_t growth = capacity / 2 > 0 ? capacity / 2 : 1;
            m_elements.reserve(capacity + growth);
        }
        m_elements.push_back(element);
    }
    size_t Size() const { return m_elements.size(); }
    size_t Capacity() const { return m_elements.capacity(); }
    T& operator[](size_t index) { return m_elements[index]; }
    const T& operator[](size_t index) const { return m_elements[index]; }
    void Clear() { m_elements.clear(); }

private:
    std::vector<T> m_elements;
};

using ModelSetPartList = ModelSetList<ModelSetPart>;
using ModelSetEntryList = ModelSetList<ModelSetEntry>;

// Loads the three files of a model part into *part through the loader, passing flag unchanged:
// the model (baseFolder + M), the materials (baseFolder + the description's material name, else
// baseFolder + M without its extension + ".emm") and the textures (likewise with ".emb").
// `description` holds the part's description record and `item` its part item, each running from
// the record's first byte to the end of the model set data, so that every offset and name is
// checked against them. Returns true when the files were requested; false, with *part unchanged
// and a log line for malformed data, when an offset or name lies outside its data, the item has no
// file name, or the model name does not split (no text before its last '.').
bool LoadModelSetPart(ModelSetPart* part, std::span<const uint8_t> description, std::span<const uint8_t> item,
                      std::string_view baseFolder, uint8_t flag, const ModelSetFileLoader& loader);

} // namespace Vantor::Velk
