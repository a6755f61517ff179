#pragma once
// One save block: a named, fixed-size byte image kept in a file of its own, with the operations the
// save-data manager uses to serialise, load, version and reset it. Each block class keeps one global
// instance (SaveBlockInstance) that its construction sets and its destruction clears. Images are
// little-endian; SaveImage reads and writes their fields. Main thread only.

#include "engine/core/InstanceSlot.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Velk {

static_assert(std::endian::native == std::endian::little, "save images are little-endian");

// Load failures and write failures of the save files.
enum class SaveError : int32_t {
    None = 0,
    Read = 1,    // read or verify failed
    Missing = 2, // the file does not open
    Write = 4,   // the file could not be written
};

class SaveBlock {
public:
    virtual ~SaveBlock() = default;

    virtual uint32_t GetSize() const = 0;
    // Copies exactly GetSize() bytes of the image to destination.
    virtual void Serialize(uint8_t* destination) = 0;
    // Takes length (at most GetSize()) bytes of a loaded image.
    virtual void Deserialize(const uint8_t* bytes, uint32_t length) = 0;
    virtual const char* GetName() const = 0;
    virtual uint32_t GetBit() const = 0;
    virtual void Reset() = 0;
    virtual void CheckRaw(const uint8_t* bytes) { (void)bytes; }
    virtual int32_t GetCurrentVersion() const { return 0; }
    virtual int32_t GetStoredVersion(const uint8_t* bytes) const {
        (void)bytes;
        return 0;
    }
    virtual void OnLoaded() {}
    bool HasLoadError() const { return m_loadError; }
    void SetLoadError(bool error) { m_loadError = error; }

protected:
    bool m_loadError = false;
};

// The global instance of a block class: set by construction, cleared by destruction (when it is still
// this block).
// The base pointer is kept and turned into the block only when asked for, once the block is whole.
template <class Block> class SaveBlockInstance {
public:
    static Block* GetInstance() {
        SaveBlockInstance* base = InstanceSlot<SaveBlockInstance>::GetInstance();
        return base != nullptr ? static_cast<Block*>(base) : nullptr;
    }

protected:
    SaveBlockInstance() { InstanceSlot<SaveBlockInstance>::SetInstance(this); }
    ~SaveBlockInstance() { InstanceSlot<SaveBlockInstance>::ClearInstance(this); }
};

// Field access into a byte image. Offsets are checked by the callers' fixed layouts; an access past
// the end is ignored (reads give 0), so a wrong offset never writes outside the image.
class SaveImage {
public:
    explicit SaveImage(size_t size) : m_bytes(size, 0) {}

    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }
    void Zero() { std::memset(m_bytes.data(), 0, m_bytes.size()); }
    void Fill(size_t offset, size_t count, uint8_t value) {
        if (offset <= m_bytes.size() && count <= m_bytes.size() - offset) {
            std::memset(m_bytes.data() + offset, value, count);
        }
    }
    // Copies up to length bytes into the image from offset 0.
    void CopyIn(const uint8_t* bytes, size_t length) {
        std::memcpy(m_bytes.data(), bytes, length < m_bytes.size() ? length : m_bytes.size());
    }

    template <class T> T Get(size_t offset) const {
        T value{};
        if (offset <= m_bytes.size() && sizeof(T) <= m_bytes.size() - offset) {
            std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
        }
        return value;
    }
    template <class T> void Set(size_t offset, T value) {
        if (offset <= m_bytes.size() && sizeof(T) <= m_bytes.size() - offset) {
            std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
        }
    }

    // A fixed text field read up to its first zero or its size.
    std::string GetText(size_t offset, size_t size) const;
    // Writes at most size - 1 bytes of text and zero-fills the rest of the field.
    void SetText(size_t offset, size_t size, std::string_view text);

private:
    std::vector<uint8_t> m_bytes;
};

// Reads the 32-bit little-endian word at offset of a loaded image (0 past the end).
int32_t ReadSaveWord(const uint8_t* bytes, size_t size, size_t offset);

// A block whose image is Size bytes copied whole in both directions, with the class's global instance.
// A non-zero Version is the block's current version, stored as the 32-bit word at VersionOffset.
template <class Block, uint32_t Size, int32_t Version = 0, size_t VersionOffset = 0>
class ImageSaveBlock : public SaveBlock, public SaveBlockInstance<Block> {
public:
    static constexpr uint32_t kSize = Size;

    uint32_t GetSize() const override { return Size; }
    void Serialize(uint8_t* destination) override { std::memcpy(destination, m_image.Data(), Size); }
    void Deserialize(const uint8_t* bytes, uint32_t length) override { m_image.CopyIn(bytes, length); }
    int32_t GetCurrentVersion() const override { return Version; }
    int32_t GetStoredVersion(const uint8_t* bytes) const override {
        return Version == 0 ? 0 : ReadSaveWord(bytes, Size, VersionOffset);
    }

    SaveImage& Image() { return m_image; }
    const SaveImage& Image() const { return m_image; }

protected:
    SaveImage m_image{Size};
};

} // namespace Vantor::Velk
