#include "engine/graphics/CommandWriter.h"

#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/RenderCommand.h"

#include <cstring>

namespace Vantor {

namespace {

// Words from `address` to the next multiple of `alignment` bytes.
uint64_t PaddingWords(const void* address, uint64_t alignment) {
    const uint64_t value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
    return ((alignment - value % alignment) % alignment) / 8;
}

uint32_t NormaliseAlignment(uint32_t alignment) {
    return alignment < 8 ? 8 : alignment;
}

// True when `words` words from `cursor` stay below `limit`.
bool FitsBelow(const uint64_t* cursor, uint64_t words, const uint64_t* limit) {
    return reinterpret_cast<uintptr_t>(cursor) + words * 8 < reinterpret_cast<uintptr_t>(limit);
}

uint64_t AddressWord(const void* address) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PooledCommandWriter

PooledCommandWriter::PooledCommandWriter(GE::MergeCmdPool* pool)
    : m_pool(pool), m_poolSerial(pool != nullptr ? pool->GetFrameSerial() : 0) {}

void PooledCommandWriter::Reset() {
    m_counters = CommandWriterCounters();
    m_list = nullptr;
    m_cursor = nullptr;
    m_limit = nullptr;
    m_poolSerial = m_pool != nullptr ? m_pool->GetFrameSerial() : 0;
}

void PooledCommandWriter::ForgetMergedRecording() {
    if (m_pool == nullptr) {
        return;
    }
    const uint64_t serial = m_pool->GetFrameSerial();
    if (serial != m_poolSerial) {
        m_list = nullptr;
        m_cursor = nullptr;
        m_limit = nullptr;
        m_poolSerial = serial;
    }
}

bool PooledCommandWriter::TakeChunk(uint64_t words, uint64_t** start) {
    GE::CommandChunk chunk;
    if (m_pool == nullptr || !m_pool->AllocateChunk(&chunk, words)) {
        return false;
    }
    *start = chunk.start;
    m_limit = chunk.end - 2;
    return true;
}

uint64_t* PooledCommandWriter::BeginBlock(uint32_t key) {
    ForgetMergedRecording();
    if (m_list == nullptr || m_list->IsFull()) {
        GE::CommandBlockList* list = m_pool != nullptr ? m_pool->NewBlockList() : nullptr;
        if (list == nullptr) {
            return nullptr;
        }
        m_list = list;
    }
    if (m_cursor == nullptr) {
        uint64_t* start = nullptr;
        if (!TakeChunk(2, &start)) {
            return nullptr;
        }
        m_cursor = start;
    }
    CommandBlockEntry& entry = m_list->entries[m_list->count++];
    entry.start = m_cursor;
    entry.key = key;
    ++m_counters.blockCount;
    return m_cursor;
}

uint64_t* PooledCommandWriter::Allocate(uint32_t words, uint32_t alignment) {
    ForgetMergedRecording();
    alignment = NormaliseAlignment(alignment);
    if (m_cursor == nullptr) {
        uint64_t* start = nullptr;
        if (!TakeChunk(uint64_t{words} + 2, &start)) {
            return nullptr;
        }
        m_cursor = start;
    } else if (FitsBelow(m_cursor, alignment / 8 - 1 + uint64_t{words}, m_limit)) {
        const uint64_t padding = PaddingWords(m_cursor, alignment);
        if (padding != 0) {
            *m_cursor = EncodePacketHeader(PacketOpcode::Skip, static_cast<uint32_t>(padding));
            m_cursor += padding;
        }
    } else {
        uint64_t* start = nullptr;
        if (!TakeChunk(uint64_t{words} + 2, &start)) {
            return nullptr;
        }
        m_cursor[0] = kLinkHeader;
        m_cursor[1] = AddressWord(start);
        m_cursor = start;
    }
    uint64_t* result = m_cursor;
    m_cursor += words;
    m_counters.commandWords += uint64_t{words} + 2;
    return result;
}

void* PooledCommandWriter::AllocateAligned(uint32_t bytes, uint32_t alignment) {
    ForgetMergedRecording();
    alignment = NormaliseAlignment(alignment);
    const uint64_t dataWords = (uint64_t{bytes} + 7) / 8;
    if (m_cursor != nullptr && FitsBelow(m_cursor, alignment / 8 + dataWords, m_limit)) {
        uint64_t* header = m_cursor;
        ++m_cursor;
        const uint64_t padding = PaddingWords(m_cursor, alignment);
        *header = EncodePacketHeader(PacketOpcode::Skip, static_cast<uint32_t>(dataWords + 1 + padding));
        m_cursor += padding;
    } else {
        uint64_t* start = nullptr;
        if (!TakeChunk(dataWords + 2, &start)) {
            return nullptr;
        }
        if (m_cursor != nullptr) {
            // The stream continues behind the data, which sits at the start of the new chunk.
            m_cursor[0] = kLinkHeader;
            m_cursor[1] = AddressWord(start + dataWords);
        }
        m_cursor = start;
    }
    uint64_t* result = m_cursor;
    m_cursor += dataWords;
    m_counters.commandWords += 2;
    m_counters.dataWords += dataWords;
    return result;
}

// ---------------------------------------------------------------------------------------------
// FixedCommandWriter

FixedCommandWriter::~FixedCommandWriter() {
    FreeBlockArray();
}

void FixedCommandWriter::Reset() {
    m_packetPos = m_packetBase;
    m_blockPos = m_blockBase;
    m_counters = CommandWriterCounters();
}

uint64_t* FixedCommandWriter::BeginBlock(uint32_t key) {
    m_blockPos->start = m_packetPos;
    m_blockPos->key = key;
    ++m_blockPos;
    return m_packetPos;
}

uint64_t* FixedCommandWriter::Allocate(uint32_t words, uint32_t alignment) {
    uint64_t* result = m_packetPos;
    m_packetPos += words;
    m_counters.commandWords += words;
    return result;
}

void* FixedCommandWriter::AllocateAligned(uint32_t bytes, uint32_t alignment) {
    alignment = NormaliseAlignment(alignment);
    const uint64_t padding = PaddingWords(m_packetPos + 1, alignment);
    const uint64_t dataWords = (uint64_t{bytes} + 7) / 8;
    const uint64_t length = padding + dataWords + 1;
    *m_packetPos = EncodePacketHeader(PacketOpcode::Skip, static_cast<uint32_t>(length));
    uint64_t* result = m_packetPos + 1 + padding;
    m_packetPos += length;
    m_counters.commandWords += padding + 1;
    m_counters.dataWords += dataWords;
    return result;
}

void FixedCommandWriter::SetBuffers(uint64_t* packets, CommandBlockEntry* blocks) {
    FreeBlockArray();
    m_packetBase = packets;
    m_packetPos = packets;
    m_blockBase = blocks;
    m_blockPos = blocks;
}

void FixedCommandWriter::AdoptBlockArray(CommandBlockEntry* blocks) {
    FreeBlockArray();
    m_blockBase = blocks;
    m_blockPos = blocks;
    m_ownsBlocks = blocks != nullptr;
}

void FixedCommandWriter::FreeBlockArray() {
    if (m_ownsBlocks) {
        Free(m_blockBase);
        m_blockBase = nullptr;
        m_blockPos = nullptr;
        m_ownsBlocks = false;
    }
}

void FixedCommandWriter::AppendBlocks(const CommandBlockEntry* entries, uint64_t count) {
    if (count == 0) {
        return;
    }
    std::memcpy(static_cast<void*>(m_blockPos), entries, count * sizeof(CommandBlockEntry));
    m_blockPos += count;
}

// ---------------------------------------------------------------------------------------------
// ForwardingCommandWriter

void ForwardingCommandWriter::Reset() {
    if (m_inner) {
        m_inner->Reset();
    }
}

const CommandWriterCounters* ForwardingCommandWriter::Base() const {
    static const CommandWriterCounters kNone;
    return m_inner ? m_inner->Base() : &kNone;
}

uint64_t* ForwardingCommandWriter::BeginBlock(uint32_t key) {
    return m_inner ? m_inner->BeginBlock(key) : nullptr;
}

uint64_t* ForwardingCommandWriter::Allocate(uint32_t words, uint32_t alignment) {
    return m_inner ? m_inner->Allocate(words, alignment) : nullptr;
}

void* ForwardingCommandWriter::AllocateAligned(uint32_t bytes, uint32_t alignment) {
    return m_inner ? m_inner->AllocateAligned(bytes, alignment) : nullptr;
}

int32_t CreatePoolWriter(ForwardingCommandWriter& holder) {
    std::unique_ptr<CommandWriter> writer(new PooledCommandWriter(GE::MergeCmdPool::GetInstance()));
    if (!writer) {
        return -6;
    }
    holder.SetInner(std::move(writer));
    return 0;
}

} // namespace Vantor
