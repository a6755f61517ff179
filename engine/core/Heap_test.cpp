#include "engine/core/Heap.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstring>
#include <limits>
#include <ostream>
#include <thread>

namespace Vantor {
namespace {

struct HeaderWords {
    int64_t negatedSize;
    uint64_t zero1;
    uint64_t zero2;
    uint64_t padding;
    uint64_t paddingBeforeBlock;
};

HeaderWords ReadHeader(void* block) {
    auto* bytes = static_cast<unsigned char*>(block);
    HeaderWords words{};
    std::memcpy(&words.paddingBeforeBlock, bytes - 8, 8);
    unsigned char* base = bytes - words.paddingBeforeBlock - 32;
    std::memcpy(&words.negatedSize, base + 0, 8);
    std::memcpy(&words.zero1, base + 8, 8);
    std::memcpy(&words.zero2, base + 16, 8);
    std::memcpy(&words.padding, base + 24, 8);
    return words;
}

struct AllocateCase {
    uint64_t size;
    uint64_t alignment;
    uint64_t expectedAlignment;
    int64_t expectedBlockSize;
};

void PrintTo(const AllocateCase& c, std::ostream* out) {
    *out << "size " << c.size << " alignment " << c.alignment;
}

class HeapAllocateTest : public ::testing::TestWithParam<AllocateCase> {};

TEST_P(HeapAllocateTest, NormalisesAlignmentAndRecordsRoundedSize) {
    const AllocateCase c = GetParam();
    void* block = Allocate(c.size, c.alignment, 0, -1, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.expectedAlignment, 0u);

    const HeaderWords words = ReadHeader(block);
    EXPECT_EQ(words.negatedSize, -c.expectedBlockSize);
    EXPECT_EQ(words.zero1, 0u);
    EXPECT_EQ(words.zero2, 0u);
    EXPECT_EQ(words.padding, words.paddingBeforeBlock);
    EXPECT_LT(words.padding, c.expectedAlignment);

    // The whole rounded block is usable.
    std::memset(block, 0xA5, static_cast<size_t>(c.expectedBlockSize));
    Free(block);
}

INSTANTIATE_TEST_SUITE_P(Table, HeapAllocateTest,
                         ::testing::Values(AllocateCase{1, 16, 16, 16},       // below the alignment
                                           AllocateCase{17, 16, 16, 32},      // rounded up to 16
                                           AllocateCase{0, 16, 16, 16},       // empty request
                                           AllocateCase{64, 4, 16, 64},       // small alignment -> 16
                                           AllocateCase{64, 0, 16, 64},       // no alignment -> 16
                                           AllocateCase{100, 24, 16, 112},    // odd alignment, size < 128
                                           AllocateCase{128, 24, 16, 128},    // 128..255 -> 16
                                           AllocateCase{300, 24, 32, 304},    // 256..511 -> 32
                                           AllocateCase{600, 24, 64, 608},    // 512..1023 -> 64
                                           AllocateCase{1024, 24, 128, 1024}, // 1024..2047 -> 128
                                           AllocateCase{2047, 24, 128, 2048}, //
                                           AllocateCase{2048, 24, 256, 2048}, // 2048 and more -> 256
                                           AllocateCase{5000, 24, 256, 5008}, //
                                           AllocateCase{8, 64, 64, 64},       // size below alignment
                                           AllocateCase{100, 4096, 4096, 4096}, AllocateCase{5000, 4096, 4096, 5008}));

TEST(HeapTest, PaddingSitsInFrontOfBlockAndAtHeaderOffset24) {
    // With a large alignment the block rarely starts right after the header. Blocks are kept alive
    // so that each comes from another place of the runtime heap.
    std::vector<void*> blocks;
    bool sawPadding = false;
    for (int i = 0; i < 16; ++i) {
        void* block = Allocate(40 + 8 * i, 256, 0, -1, 0);
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
        const HeaderWords words = ReadHeader(block);
        EXPECT_EQ(words.padding, words.paddingBeforeBlock);
        EXPECT_LT(words.padding, 256u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 256, 0u);
        EXPECT_EQ(words.negatedSize, -256);
        sawPadding = sawPadding || words.padding != 0;
    }
    for (void* block : blocks) {
        Free(block);
    }
    EXPECT_TRUE(sawPadding);
}

TEST(HeapTest, DefaultAndTaggedUseAlignment16) {
    void* a = AllocateDefault(17);
    void* b = AllocateTagged(1, 7, 3, 9);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    EXPECT_EQ(ReadHeader(a).negatedSize, -32);
    EXPECT_EQ(ReadHeader(b).negatedSize, -16);
    FreeSized(a, 17, 16, 0);
    Free(b);
}

TEST(HeapTest, FreeOfNullDoesNothing) {
    Free(nullptr);
    FreeSized(nullptr, 16, 16, 0);
    SUCCEED();
}

TEST(HeapTest, RequestsThatCannotBeMetReturnNull) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(Allocate(kMax, 16, 0, -1, 0), nullptr);
    EXPECT_EQ(Allocate(kMax - 40, 16, 0, -1, 0), nullptr);
    EXPECT_EQ(Allocate(uint64_t{1} << 63, 16, 0, -1, 0), nullptr); // block size beyond the signed header word
    EXPECT_EQ(Allocate(16, uint64_t{1} << 63, 0, -1, 0), nullptr); // alignment that cannot be added
}

TEST(HeapFaultsTest, FailsTheNextAllocationsOnThisThreadOnly) {
    HeapFaults::FailNextAllocations(2);

    // Another thread is not affected.
    void* other = nullptr;
    std::thread([&other] { other = AllocateDefault(8); }).join();
    EXPECT_NE(other, nullptr);
    Free(other);

    EXPECT_EQ(AllocateDefault(8), nullptr);
    EXPECT_EQ(Allocate(8, 64, 0, -1, 0), nullptr);
    void* third = AllocateDefault(8);
    EXPECT_NE(third, nullptr);
    Free(third);
}

struct Counted : HeapObject {
    static inline int constructed = 0;
    static inline int destroyed = 0;
    Counted() { ++constructed; }
    virtual ~Counted() { ++destroyed; }
    int64_t value = 42;
};

struct alignas(64) WideAligned : HeapObject {
    unsigned char bytes[64];
};

TEST(HeapObjectTest, NewReturnsNullWithoutConstructingWhenMemoryRunsOut) {
    Counted::constructed = 0;
    HeapFaults::FailNextAllocations(1);
    Counted* missing = new Counted;
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(Counted::constructed, 0);

    Counted* made = new Counted;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(made->value, 42);
    // The object lives on the engine heap: its header is there.
    EXPECT_EQ(ReadHeader(made).negatedSize, -static_cast<int64_t>((sizeof(Counted) + 15) & ~size_t{15}));
    Counted::destroyed = 0;
    delete made;
    EXPECT_EQ(Counted::destroyed, 1);
}

TEST(HeapObjectTest, OverAlignedObjectsUseTheirAlignment) {
    auto* object = new WideAligned;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 64, 0u);
    EXPECT_EQ(ReadHeader(object).negatedSize, -64);
    delete object;

    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(new WideAligned, nullptr);
}

} // namespace
} // namespace Vantor
