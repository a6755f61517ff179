#include "game/battle/demo/DemoPackage.h"

#include "engine/core/Log.h"
#include "game/battle/demo/DemoCommandTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace Vantor::Velk {

namespace {

constexpr const char* kDemoPackageLogChannel = "Battle";
constexpr uint8_t kStoredMarker = '#';
constexpr uint8_t kRelocatedMarker = '!';
constexpr size_t kPackageHeaderSize = 8;
constexpr size_t kDemoHeaderSize = 16;
constexpr size_t kDemoEntrySize = 16;
constexpr size_t kRecordHeaderSize = 16;
constexpr size_t kOffsetSize = 8;
constexpr size_t kPlainValueSize = 4;

template <typename T> T LoadDemoField(const uint8_t* at) {
    T value{};
    std::memcpy(&value, at, sizeof(value));
    return value;
}

template <typename T> void StoreDemoField(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof(value));
}

const uint8_t* DemoAddressAt(const uint8_t* at) {
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(LoadDemoField<uint64_t>(at)));
}

void AddBaseAt(uint8_t* at, uint64_t base) {
    StoreDemoField<uint64_t>(at, LoadDemoField<uint64_t>(at) + base);
}

// Which bytes of the package the structure reaches. Records, header and string value slots are rewritten
// by relocation and may be reached once only; names and strings are only read and may be shared, but never
// overlap a rewritten byte (relocation would move their terminator).
class DemoByteClaims {
public:
    explicit DemoByteClaims(size_t size) : m_written((size + 63) / 64, 0), m_read((size + 63) / 64, 0) {}

    bool ClaimWritten(uint64_t offset, uint64_t length) {
        if (AnySet(m_written, offset, length) || AnySet(m_read, offset, length)) {
            return false;
        }
        Set(m_written, offset, length);
        return true;
    }
    bool ClaimRead(uint64_t offset, uint64_t length) {
        if (AnySet(m_written, offset, length)) {
            return false;
        }
        Set(m_read, offset, length);
        return true;
    }

private:
    template <typename Visit> static void ForWords(uint64_t offset, uint64_t length, Visit visit) {
        uint64_t bit = offset;
        const uint64_t end = offset + length;
        while (bit < end) {
            const uint64_t word = bit / 64;
            const uint64_t first = bit % 64;
            const uint64_t count = std::min<uint64_t>(64 - first, end - bit);
            const uint64_t mask = (count == 64 ? ~uint64_t{0} : ((uint64_t{1} << count) - 1)) << first;
            if (!visit(static_cast<size_t>(word), mask)) {
                return;
            }
            bit += count;
        }
    }
    static bool AnySet(const std::vector<uint64_t>& bits, uint64_t offset, uint64_t length) {
        bool any = false;
        ForWords(offset, length, [&](size_t word, uint64_t mask) {
            any = (bits[word] & mask) != 0;
            return !any;
        });
        return any;
    }
    static void Set(std::vector<uint64_t>& bits, uint64_t offset, uint64_t length) {
        ForWords(offset, length, [&](size_t word, uint64_t mask) {
            bits[word] |= mask;
            return true;
        });
    }

    std::vector<uint64_t> m_written;
    std::vector<uint64_t> m_read;
};

// Checks a stored package against its size; on failure *why names the first fault.
class DemoPackageChecker {
public:
    DemoPackageChecker(const uint8_t* package, size_t size) : m_package(package), m_size(size), m_claims(size) {}

    bool Check(const char** why) {
        if (m_size < kPackageHeaderSize) {
            *why = "shorter than its header";
            return false;
        }
        const int32_t demoCount = LoadDemoField<int32_t>(m_package + 4);
        if (demoCount < 0 || !Inside(0, kPackageHeaderSize + kOffsetSize * static_cast<uint64_t>(demoCount)) ||
            !m_claims.ClaimWritten(0, kPackageHeaderSize + kOffsetSize * static_cast<uint64_t>(demoCount))) {
            *why = "demo count does not fit";
            return false;
        }
        for (int32_t demo = 0; demo < demoCount; ++demo) {
            const uint64_t at = LoadDemoField<uint64_t>(m_package + kPackageHeaderSize + kOffsetSize * demo);
            if (!CheckDemo(at, why)) {
                return false;
            }
        }
        return true;
    }

private:
    bool Inside(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }

    // A NUL-terminated text inside the package that overlaps no rewritten byte. Texts are often shared
    // (command names, role words): one already checked needs no second look, since a rewritten claim made
    // later is checked against every text read before it.
    bool CheckText(uint64_t offset) {
        if (offset >= m_size) {
            return false;
        }
        uint64_t& cached = m_checkedTexts[offset % m_checkedTexts.size()];
        if (cached == offset) {
            return true;
        }
        const void* end = std::memchr(m_package + offset, 0, m_size - offset);
        if (end == nullptr) {
            return false;
        }
        const uint64_t length = static_cast<uint64_t>(static_cast<const uint8_t*>(end) - (m_package + offset)) + 1;
        if (!m_claims.ClaimRead(offset, length)) {
            return false;
        }
        cached = offset;
        return true;
    }

    bool CheckDemo(uint64_t at, const char** why) {
        if (!Inside(at, kDemoHeaderSize)) {
            *why = "demo record outside the package";
            return false;
        }
        const int32_t entryCount = LoadDemoField<int32_t>(m_package + at + 8);
        if (entryCount < 1 || !Inside(at, kDemoHeaderSize + kDemoEntrySize * static_cast<uint64_t>(entryCount))) {
            *why = "demo entries do not fit";
            return false;
        }
        if (!m_claims.ClaimWritten(at, kDemoHeaderSize + kDemoEntrySize * static_cast<uint64_t>(entryCount))) {
            *why = "demo record reached twice";
            return false;
        }
        if (!CheckText(LoadDemoField<uint64_t>(m_package + at))) {
            *why = "demo name outside the package or unterminated";
            return false;
        }
        for (int32_t entry = 0; entry < entryCount; ++entry) {
            const uint8_t* field = m_package + at + kDemoHeaderSize + kDemoEntrySize * entry + 8;
            if (!CheckRecord(LoadDemoField<uint64_t>(field), why)) {
                return false;
            }
        }
        return true;
    }

    bool CheckRecord(uint64_t at, const char** why) {
        if (!Inside(at, kRecordHeaderSize)) {
            *why = "command record outside the package";
            return false;
        }
        const int16_t count = LoadDemoField<int16_t>(m_package + at + 12);
        if (count < 0 || !Inside(at, kRecordHeaderSize + kOffsetSize * static_cast<uint64_t>(count))) {
            *why = "command parameters do not fit";
            return false;
        }
        if (!m_claims.ClaimWritten(at, kRecordHeaderSize + kOffsetSize * static_cast<uint64_t>(count))) {
            *why = "command record reached twice";
            return false;
        }
        if (!CheckText(LoadDemoField<uint64_t>(m_package + at))) {
            *why = "command name outside the package or unterminated";
            return false;
        }
        const uint32_t mask = LoadDemoField<uint32_t>(m_package + at + 8);
        for (int32_t k = 0; k < count; ++k) {
            const uint64_t value = LoadDemoField<uint64_t>(m_package + at + kRecordHeaderSize + kOffsetSize * k);
            if ((mask >> (k % 32) & 1u) == 0) {
                // A plain value is only read, by its own handler: it may be shared and needs no claim.
                if (!Inside(value, kPlainValueSize)) {
                    *why = "parameter value outside the package";
                    return false;
                }
                continue;
            }
            if (!Inside(value, kOffsetSize) || !m_claims.ClaimWritten(value, kOffsetSize)) {
                *why = "string parameter outside the package or reached twice";
                return false;
            }
            if (!CheckText(LoadDemoField<uint64_t>(m_package + value))) {
                *why = "string parameter outside the package or unterminated";
                return false;
            }
        }
        return true;
    }

    const uint8_t* m_package;
    size_t m_size;
    DemoByteClaims m_claims;
    std::array<uint64_t, 64> m_checkedTexts = MakeEmptyTextCache();

    static std::array<uint64_t, 64> MakeEmptyTextCache() {
        std::array<uint64_t, 64> cache;
        cache.fill(~uint64_t{0});
        return cache;
    }
};

const uint8_t* DemoRecordAt(const uint8_t* package, int32_t demo) {
    return DemoAddressAt(package + kPackageHeaderSize + kOffsetSize * static_cast<size_t>(demo));
}

} // namespace

int32_t DemoCommandRecord::GetId() const {
    return LoadDemoField<int32_t>(m_record + 8);
}

int32_t DemoCommandRecord::GetCount() const {
    return LoadDemoField<int16_t>(m_record + 12);
}

const char* DemoCommandRecord::GetName() const {
    return reinterpret_cast<const char*>(DemoAddressAt(m_record));
}

const uint8_t* DemoCommandRecord::GetValue(int32_t k) const {
    if (k < 0 || k >= GetCount()) {
        return nullptr;
    }
    return DemoAddressAt(m_record + kRecordHeaderSize + kOffsetSize * static_cast<size_t>(k));
}

int32_t DemoCommandRecord::GetInt(int32_t k) const {
    const uint8_t* value = GetValue(k);
    return value != nullptr ? LoadDemoField<int32_t>(value) : 0;
}

float DemoCommandRecord::GetFloat(int32_t k) const {
    const uint8_t* value = GetValue(k);
    return value != nullptr ? LoadDemoField<float>(value) : 0.0f;
}

uint8_t DemoCommandRecord::GetByte(int32_t k) const {
    const uint8_t* value = GetValue(k);
    return value != nullptr ? *value : 0;
}

const char* DemoCommandRecord::GetString(int32_t k) const {
    const uint8_t* value = GetValue(k);
    return value != nullptr ? reinterpret_cast<const char*>(DemoAddressAt(value)) : "";
}

bool DemoPackage::Relocate(uint8_t* package, size_t size) {
    if (package == nullptr || size == 0 || package[0] != kStoredMarker) {
        return false;
    }
    const char* why = "";
    if (!DemoPackageChecker(package, size).Check(&why)) {
        LogPrint(kDemoPackageLogChannel, "demo package refused (%zu bytes): %s", size, why);
        return false;
    }
    const uint64_t base = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(package));
    const int32_t demoCount = LoadDemoField<int32_t>(package + 4);
    for (int32_t demo = 0; demo < demoCount; ++demo) {
        uint8_t* demoField = package + kPackageHeaderSize + kOffsetSize * static_cast<size_t>(demo);
        AddBaseAt(demoField, base);
        uint8_t* record = const_cast<uint8_t*>(DemoAddressAt(demoField));
        AddBaseAt(record, base);
        const int32_t entryCount = LoadDemoField<int32_t>(record + 8);
        for (int32_t entry = 0; entry < entryCount; ++entry) {
            uint8_t* commandField = record + kDemoHeaderSize + kDemoEntrySize * static_cast<size_t>(entry) + 8;
            AddBaseAt(commandField, base);
            uint8_t* command = const_cast<uint8_t*>(DemoAddressAt(commandField));
            AddBaseAt(command, base);
            const uint32_t mask = LoadDemoField<uint32_t>(command + 8);
            const int32_t count = LoadDemoField<int16_t>(command + 12);
            for (int32_t k = 0; k < count; ++k) {
                uint8_t* valueField = command + kRecordHeaderSize + kOffsetSize * static_cast<size_t>(k);
                AddBaseAt(valueField, base);
                if ((mask >> (k % 32) & 1u) != 0) {
                    AddBaseAt(const_cast<uint8_t*>(DemoAddressAt(valueField)), base);
                }
            }
        }
    }
    ResolveCommandIds(package);
    package[0] = kRelocatedMarker;
    return true;
}

void DemoPackage::ResolveCommandIds(uint8_t* package) {
    // Command names are mostly shared texts: remember the last ids by name address.
    struct CachedDemoCommandId {
        const char* name = nullptr;
        int32_t id = -1;
    };
    std::array<CachedDemoCommandId, 64> cache{};
    const int32_t demoCount = LoadDemoField<int32_t>(package + 4);
    for (int32_t demo = 0; demo < demoCount; ++demo) {
        const uint8_t* record = DemoRecordAt(package, demo);
        const int32_t entryCount = LoadDemoField<int32_t>(record + 8);
        for (int32_t entry = 0; entry < entryCount; ++entry) {
            uint8_t* command =
                const_cast<uint8_t*>(DemoAddressAt(record + kDemoHeaderSize + kDemoEntrySize * entry + 8));
            const char* name = reinterpret_cast<const char*>(DemoAddressAt(command));
            CachedDemoCommandId& cached = cache[(reinterpret_cast<uintptr_t>(name) >> 2) % cache.size()];
            if (cached.name != name) {
                cached = {name, DemoCommandTable::FindId(std::string_view(name))};
            }
            StoreDemoField<int32_t>(command + 8, cached.id);
        }
    }
}

bool DemoPackage::IsRelocated(const uint8_t* package) {
    return package != nullptr && package[0] == kRelocatedMarker;
}

int32_t DemoPackage::FindDemo(const uint8_t* package, const char* name) {
    if (!IsRelocated(package) || name == nullptr) {
        return -1;
    }
    const int32_t demoCount = GetDemoCount(package);
    for (int32_t demo = 0; demo < demoCount; ++demo) {
        if (std::strcmp(GetDemoName(package, demo), name) == 0) {
            return demo;
        }
    }
    return -1;
}

int32_t DemoPackage::GetDemoCount(const uint8_t* package) {
    return LoadDemoField<int32_t>(package + 4);
}

const char* DemoPackage::GetDemoName(const uint8_t* package, int32_t demo) {
    return reinterpret_cast<const char*>(DemoAddressAt(DemoRecordAt(package, demo)));
}

int32_t DemoPackage::GetDemoLength(const uint8_t* package, int32_t demo) {
    return LoadDemoField<int32_t>(DemoRecordAt(package, demo) + 12);
}

int32_t DemoPackage::GetEntryCount(const uint8_t* package, int32_t demo) {
    return LoadDemoField<int32_t>(DemoRecordAt(package, demo) + 8);
}

int32_t DemoPackage::GetEntryFrame(const uint8_t* package, int32_t demo, int32_t entry) {
    return LoadDemoField<int32_t>(DemoRecordAt(package, demo) + kDemoHeaderSize + kDemoEntrySize * entry);
}

DemoCommandRecord DemoPackage::GetEntryCommand(const uint8_t* package, int32_t demo, int32_t entry) {
    return DemoCommandRecord(DemoAddressAt(DemoRecordAt(package, demo) + kDemoHeaderSize + kDemoEntrySize * entry + 8));
}

} // namespace Vantor::Velk
