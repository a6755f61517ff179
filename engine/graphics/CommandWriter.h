#pragma once
// Command writers: what every producer of render command packets writes through. A writer keeps a
// list of blocks ({first packet, sort key}) and hands out packet memory; it writes the stream's
// own Skip and Link packets itself. A writer belongs to one recording thread at a time.

#include "engine/core/Heap.h"

#include <cstdint>
#include <memory>

namespace Vantor {

namespace GE {
class MergeCmdPool;
struct CommandBlockList;
} // namespace GE

// One block of a list: where its first packet is and its sort key (16 bytes).
struct CommandBlockEntry {
    uint64_t* start = nullptr;
    uint32_t key = 0;
};
static_assert(sizeof(CommandBlockEntry) == 16);

// What a writer counted since its last reset.
struct CommandWriterCounters {
    uint64_t commandWords = 0; // n + 2 per command of n words (the fixed writer: n), 2 per data area
    uint64_t dataWords = 0;    // words of inline data areas
    uint64_t blockCount = 0;   // blocks begun (the fixed writer never counts them)
};

// The interface behind every draw context.
class CommandWriter : public HeapObject {
public:
    CommandWriter() = default;
    CommandWriter(const CommandWriter&) = delete;
    CommandWriter& operator=(const CommandWriter&) = delete;
    virtual ~CommandWriter() = default;

    // Forgets the current block list and memory (the memory itself stays with its owner) and
    // zeroes the counters.
    virtual void Reset() = 0;
    // The writer's counters.
    virtual const CommandWriterCounters* Base() const = 0;
    // Appends {current write address, key} to the block list and returns that address; null when
    // no list or memory could be had.
    virtual uint64_t* BeginBlock(uint32_t key) = 0;
    // Space for a packet of `words` words at an address aligned to `alignment` bytes (a power of
    // two, at least 8): pads with a Skip packet or continues in new memory behind a Link packet.
    // The caller writes the header and the fields.
    virtual uint64_t* Allocate(uint32_t words, uint32_t alignment) = 0;
    // Space for `bytes` bytes of inline data at an address aligned to `alignment` bytes, inside a
    // Skip packet that covers header, padding and data.
    virtual void* AllocateAligned(uint32_t bytes, uint32_t alignment) = 0;
};

// A writer over the command pool's per-frame memory: 64 KB chunks linked by Link packets, and
// block lists of 128 entries taken from the pool. Two words of every chunk are kept free for the
// link. The calling order on a fresh or reset writer is BeginBlock first.
class PooledCommandWriter final : public CommandWriter {
public:
    // Uses the pool (not owned); it must outlive the writer's recording.
    explicit PooledCommandWriter(GE::MergeCmdPool* pool);

    void Reset() override;
    const CommandWriterCounters* Base() const override { return &m_counters; }
    uint64_t* BeginBlock(uint32_t key) override;
    uint64_t* Allocate(uint32_t words, uint32_t alignment) override;
    void* AllocateAligned(uint32_t bytes, uint32_t alignment) override;

    GE::MergeCmdPool* GetPool() const { return m_pool; }
    const GE::CommandBlockList* GetBlockList() const { return m_list; }
    uint64_t* GetCursor() const { return m_cursor; }
    uint64_t* GetLimit() const { return m_limit; }

private:
    // Moves to a new chunk able to hold `words` words; false when none could be had.
    bool TakeChunk(uint64_t words, uint64_t** start);
    // Forgets a block list and chunk that a merge of the pool has freed since they were taken (a writer
    // that no frame set resets still records into fresh memory).
    void ForgetMergedRecording();

    CommandWriterCounters m_counters;
    GE::MergeCmdPool* m_pool;
    GE::CommandBlockList* m_list = nullptr;
    uint64_t* m_cursor = nullptr;
    uint64_t* m_limit = nullptr; // end of the chunk minus two words
    uint64_t m_poolSerial = 0;   // the pool's frame serial when the list and chunk were taken
};

// A writer over buffers given to it whole, with no bound checks: the owner sizes them. Used for
// the merged block list of a frame set and for composition passes.
class FixedCommandWriter final : public CommandWriter {
public:
    FixedCommandWriter() = default;
    ~FixedCommandWriter() override;

    // Positions back to the bases; counters 0.
    void Reset() override;
    const CommandWriterCounters* Base() const override { return &m_counters; }
    // Appends {packet position, key}; the block count is not raised.
    uint64_t* BeginBlock(uint32_t key) override;
    // Returns the packet position and advances it; the alignment is not applied.
    uint64_t* Allocate(uint32_t words, uint32_t alignment) override;
    // Writes a Skip header so that the address after it and its padding is aligned.
    void* AllocateAligned(uint32_t bytes, uint32_t alignment) override;

    // Buffers used, not owned (either may be null when the writer is used for blocks or packets
    // only). Any block array the writer owns is freed. Positions go back to the bases.
    void SetBuffers(uint64_t* packets, CommandBlockEntry* blocks);
    // Takes ownership of a block array from the engine heap (freeing one it owned before); the
    // block position goes back to its base.
    void AdoptBlockArray(CommandBlockEntry* blocks);
    // Frees an owned block array; the writer then has none.
    void FreeBlockArray();
    // Appends count entries at the block position.
    void AppendBlocks(const CommandBlockEntry* entries, uint64_t count);

    const CommandBlockEntry* BlocksBegin() const { return m_blockBase; }
    const CommandBlockEntry* BlocksEnd() const { return m_blockPos; }
    uint64_t BlockCount() const { return static_cast<uint64_t>(m_blockPos - m_blockBase); }
    uint64_t* PacketBase() const { return m_packetBase; }
    uint64_t* PacketPosition() const { return m_packetPos; }

private:
    CommandWriterCounters m_counters;
    uint64_t* m_packetBase = nullptr;
    uint64_t* m_packetPos = nullptr;
    CommandBlockEntry* m_blockBase = nullptr;
    CommandBlockEntry* m_blockPos = nullptr;
    bool m_ownsBlocks = false;
};

// A writer that forwards its five operations to an inner writer it owns.
class ForwardingCommandWriter final : public CommandWriter {
public:
    ForwardingCommandWriter() = default;

    void Reset() override;
    const CommandWriterCounters* Base() const override;
    uint64_t* BeginBlock(uint32_t key) override;
    uint64_t* Allocate(uint32_t words, uint32_t alignment) override;
    void* AllocateAligned(uint32_t bytes, uint32_t alignment) override;

    // Replaces (and deletes) the inner writer. The forwarding operations need one.
    void SetInner(std::unique_ptr<CommandWriter> inner) { m_inner = std::move(inner); }
    CommandWriter* GetInner() const { return m_inner.get(); }

private:
    std::unique_ptr<CommandWriter> m_inner;
};

// Makes a pool-backed writer over the current command pool instance the holder's inner writer,
// deleting the previous one. 0, or -6 when the writer cannot be allocated (the holder keeps its
// previous writer then).
int32_t CreatePoolWriter(ForwardingCommandWriter& holder);

} // namespace Vantor
