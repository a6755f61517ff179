#include "engine/graphics/TextureSamplers.h"

#include "engine/core/LogTestSupport.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/SamplerStatePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Vantor {
namespace {

// A material record: texture index at 108, entry count at 110, the entry table offset at 112,
// the table at 120 and 4-byte entries after it (mode byte 2, filter byte 3).
std::vector<uint8_t> MakeMaterialRecord(int16_t textureIndex, const std::vector<std::pair<uint8_t, uint8_t>>& entries) {
    const uint32_t table = 120;
    std::vector<uint8_t> record(table + 4 * entries.size() + 4 * entries.size(), 0);
    const int16_t count = static_cast<int16_t>(entries.size());
    std::memcpy(record.data() + 108, &textureIndex, 2);
    std::memcpy(record.data() + 110, &count, 2);
    std::memcpy(record.data() + 112, &table, 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint32_t at = table + 4 * static_cast<uint32_t>(entries.size()) + 4 * static_cast<uint32_t>(i);
        std::memcpy(record.data() + table + 4 * i, &at, 4);
        record[at + 2] = entries[i].first;
        record[at + 3] = entries[i].second;
    }
    return record;
}

class TextureSamplersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_device.Create());
        ASSERT_TRUE(m_manager.CreateSamplerCache());
        m_pool = std::make_unique<SamplerStatePool>(6);
    }
    void TearDown() override {
        m_pool.reset();
        m_manager.Shutdown();
    }

    const SamplerDescription& Described(uint32_t handle) {
        return static_cast<GpuSampler*>(m_pool->Resolve(handle))->GetDescription();
    }

    PublishedTestDevice m_device;
    GpuObjectManager m_manager;
    std::unique_ptr<SamplerStatePool> m_pool;
};

TEST(MaterialSamplerModeTest, NibblesMapThroughTheTwoTables) {
    struct Case {
        uint8_t byte;
        int32_t high;
        int32_t low;
    };
    // Address: (1, 1, 2, 3, 4), anything else 1.
    for (const Case& c : {Case{0x23, 2, 3}, Case{0x75, 1, 1}, Case{0x04, 1, 4}, Case{0x10, 1, 1}, Case{0xF5, 1, 1}}) {
        EXPECT_EQ(c.high, MaterialAddressMode(c.byte >> 4)) << std::hex << int(c.byte);
        EXPECT_EQ(c.low, MaterialAddressMode(c.byte & 0xF)) << std::hex << int(c.byte);
    }
    // Filter: (0, 1, 2, 1), anything else 0.
    for (const Case& c : {Case{0x31, 1, 1}, Case{0x45, 0, 0}, Case{0x20, 2, 0}, Case{0x13, 1, 1}}) {
        EXPECT_EQ(c.high, MaterialFilterMode(c.byte >> 4)) << std::hex << int(c.byte);
        EXPECT_EQ(c.low, MaterialFilterMode(c.byte & 0xF)) << std::hex << int(c.byte);
    }
}

TEST(MeshSamplerDescriptionTest, TheMeshTablesAreNotTheMaterialRecordTables) {
    struct Case {
        uint8_t address;
        uint8_t filter;
        bool overridden;
        int32_t expected[5]; // min, mag, mip, U, V
    };
    const Case cases[] = {
        {0x21, 0x20, false, {1, 2, 2, 3, 2}},
        {0x03, 0x13, false, {0, 1, 2, 1, 0}},
        {0x21, 0x20, true, {1, 1, 0, 3, 2}},
        {0x7F, 0x95, false, {1, 1, 2, 1, 1}}, // nibbles above 3: the defaults
    };
    for (const Case& c : cases) {
        const SamplerDescription d = MeshSamplerDescription(c.address, c.filter, c.overridden);
        const int32_t actual[5] = {d.minFilter, d.magFilter, d.mipFilter, d.addressU, d.addressV};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(c.expected[i], actual[i]) << std::hex << int(c.address) << "/" << int(c.filter) << " field " << i;
        }
        EXPECT_EQ(1, d.addressW);
        EXPECT_EQ(1, d.comparison);
        EXPECT_EQ(0xFFFFFFFFu, d.borderColour);
    }
}

TEST_F(TextureSamplersTest, TwoStatesPerEntryAndTheModelTextureIsRecordedOnce) {
    ModelTextureSet model;
    model.textures.resize(2);
    GpuObject* const object = reinterpret_cast<GpuObject*>(0x1000);
    model.textures[1].texture = object;
    model.textures[1].identifier = 77;
    model.textures[1].mipLodBias = 1.5f;
    const std::vector<uint8_t> record = MakeMaterialRecord(1, {{0x23, 0x31}, {0x75, 0x20}});
    TextureSamplerHolder holder;
    ASSERT_EQ(0, CreateTextureSamplers(holder, record.data(), static_cast<uint32_t>(record.size()), &model));
    ASSERT_EQ(4u, holder.handles.size());
    for (uint32_t handle : holder.handles) {
        ASSERT_NE(GpuHandle::kNone, handle);
    }
    const SamplerDescription& first = Described(holder.handles[0]);
    EXPECT_EQ(2, first.addressU);
    EXPECT_EQ(3, first.addressV);
    EXPECT_EQ(1, first.addressW);
    EXPECT_EQ(1, first.minFilter);
    EXPECT_EQ(1, first.magFilter);
    EXPECT_EQ(2, first.mipFilter);
    EXPECT_EQ(1.5f, first.mipLodBias); // the model's own setting, first state only
    EXPECT_EQ(0.0f, Described(holder.handles[1]).mipLodBias);
    const SamplerDescription& second = Described(holder.handles[3]);
    EXPECT_EQ(1, second.addressU);
    EXPECT_EQ(1, second.addressV);
    EXPECT_EQ(2, second.minFilter);
    EXPECT_EQ(0, second.magFilter);
    EXPECT_EQ(object, holder.texture);
    EXPECT_EQ(77u, holder.identifier);
    EXPECT_EQ(1, holder.textureIndex);
    EXPECT_EQ(1, holder.done);

    const int32_t used = m_pool->GetUsed();
    EXPECT_EQ(1, CreateTextureSamplers(holder, record.data(), static_cast<uint32_t>(record.size()), &model));
    EXPECT_EQ(used, m_pool->GetUsed());
}

TEST_F(TextureSamplersTest, HeldHandlesAreReleasedBeforeNewOnesAndAnIndexOutsideTheModelRecordsNoTexture) {
    const std::vector<uint8_t> record = MakeMaterialRecord(5, {{0x11, 0x11}});
    TextureSamplerHolder holder;
    holder.handles = {m_pool->Create(SamplerDescription{}), GpuHandle::kNone};
    const uint32_t old = holder.handles[0];
    ModelTextureSet model;
    model.textures.resize(1);
    ASSERT_EQ(0, CreateTextureSamplers(holder, record.data(), static_cast<uint32_t>(record.size()), &model));
    EXPECT_EQ(nullptr, m_pool->Resolve(old));
    EXPECT_EQ(2, m_pool->GetUsed());
    EXPECT_EQ(nullptr, holder.texture);
    EXPECT_EQ(-1, holder.textureIndex);
}

TEST_F(TextureSamplersTest, ARecordWhoseTableOrEntriesLieOutsideItIsRefused) {
    const std::vector<uint8_t> good = MakeMaterialRecord(0, {{0x11, 0x11}, {0x11, 0x11}});
    std::vector<uint8_t> tableOut = good;
    const uint32_t far = 5000;
    std::memcpy(tableOut.data() + 112, &far, 4);
    std::vector<uint8_t> countOut = good;
    const int16_t many = 400;
    std::memcpy(countOut.data() + 110, &many, 2);
    std::vector<uint8_t> entryOut = good;
    const uint32_t lastBytes = static_cast<uint32_t>(good.size()) - 2;
    std::memcpy(entryOut.data() + 124, &lastBytes, 4);
    const std::vector<uint8_t> shortRecord(100, 0);
    struct Case {
        const char* name;
        const std::vector<uint8_t>* record;
    };
    for (const Case& c :
         {Case{"table", &tableOut}, Case{"count", &countOut}, Case{"entry", &entryOut}, Case{"short", &shortRecord}}) {
        TextureSamplerHolder holder;
        EXPECT_EQ(-1, CreateTextureSamplers(holder, c.record->data(), static_cast<uint32_t>(c.record->size()), nullptr))
            << c.name;
        EXPECT_EQ(0, holder.done) << c.name;
        EXPECT_TRUE(holder.handles.empty()) << c.name;
    }
    EXPECT_EQ(0, m_pool->GetUsed());
    EXPECT_TRUE(Testing::LogHas("Graphics", "lies outside the record"));
}

TEST(TextureSamplersWithoutPoolTest, NothingHappensWithoutASamplerPool) {
    const std::vector<uint8_t> record = MakeMaterialRecord(0, {{0x11, 0x11}});
    TextureSamplerHolder holder;
    EXPECT_EQ(1, CreateTextureSamplers(holder, record.data(), static_cast<uint32_t>(record.size()), nullptr));
    EXPECT_EQ(0, holder.done);
}

} // namespace
} // namespace Vantor
