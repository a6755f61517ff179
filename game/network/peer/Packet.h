#pragma once
// The peer packet: a 24-byte header (class word, sender user id, queue flag, type id) followed by
// the class's own fields, kept as the bytes that travel. Packet classes fix their type id and size
// in their constructor. The class word travels as zeros and is never read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Vantor::Network {

constexpr uint32_t kPacketHeaderSize = 24;
constexpr int32_t kStateReportType = 0;
constexpr int32_t kIgnoredPacketType = -1;
constexpr uint32_t kStateReportSize = 32;

class Packet {
public:
    // A packet of the type and total size: header with the sender from the packet manager's
    // GetLocalUserId, queue flag 0, the rest zero.
    Packet(int32_t typeId, uint32_t size);
    virtual ~Packet() = default;
    Packet(const Packet&) = default;
    Packet& operator=(const Packet&) = default;

    // Writes the class's default field values (the base writes nothing).
    virtual void Reset() {}

    uint64_t GetSender() const { return Read<uint64_t>(8); }
    void SetSender(uint64_t sender) { Write<uint64_t>(8, sender); }
    int32_t GetQueueFlag() const { return Read<int32_t>(16); }
    void SetQueueFlag(int32_t flag) { Write<int32_t>(16, flag); }
    int32_t GetTypeId() const { return Read<int32_t>(20); }

    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

    template <class T> T Read(size_t offset) const {
        T value{};
        if (offset + sizeof(T) <= m_bytes.size()) {
            std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
        }
        return value;
    }
    template <class T> void Write(size_t offset, T value) {
        if (offset + sizeof(T) <= m_bytes.size()) {
            std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
        }
    }
    // Fills count bytes from offset with the byte value.
    void Fill(size_t offset, size_t count, uint8_t value);
    // Copies the received bytes' header (class word excepted) and fields into this packet; the
    // bytes must hold at least Size().
    void CopyFrom(const uint8_t* bytes);

private:
    std::vector<uint8_t> m_bytes;
};

// Writes the default field values of a battle packet type (2 to 51) into a packet's bytes; types
// without defaults are left unchanged. Types 2, 14 and 26 read the running battle through the
// installed PacketBattleSource: without one, type 2 writes 1, type 14 writes 3 and type 26 counts
// no units.
void ResetBattlePacketDefaults(Packet& packet);

// The sizes of the packet classes whose constructor defaults are fixed here (types 1, 3, 36, 38,
// 41, 57); 0 for other types.
uint32_t ConstructedPacketSize(int32_t type);
// A packet of one of those types with its constructor defaults (the time stamp of type 1 is the
// system clock's milliseconds modulo 0xFFFFFFFF).
Packet ConstructPacket(int32_t type);

// The `Rule` block of a stadium room: 444 bytes with their defaults.
constexpr uint32_t kRuleBlockSize = 444;
void WriteRuleBlockDefaults(uint8_t* block);

} // namespace Vantor::Network
