#include "game/resource/ModelSetPart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

void PutU32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value) {
    if (bytes->size() < offset + 4) {
        bytes->resize(offset + 4);
    }
    std::memcpy(bytes->data() + offset, &value, 4);
}

// Appends a zero-terminated name and returns its offset.
uint32_t PutName(std::vector<uint8_t>* bytes, const std::string& name) {
    const auto offset = static_cast<uint32_t>(bytes->size());
    bytes->insert(bytes->end(), name.begin(), name.end());
    bytes->push_back(0);
    return offset;
}

// A description record of 48 bytes followed by its optional material and texture names.
std::vector<uint8_t> Description(const std::string& material, const std::string& texture) {
    std::vector<uint8_t> bytes(48, 0);
    if (!material.empty()) {
        PutU32(&bytes, 40, PutName(&bytes, material));
    }
    if (!texture.empty()) {
        PutU32(&bytes, 44, PutName(&bytes, texture));
    }
    return bytes;
}

// A part item: byte 3 the name count, at byte 8 the offset of its name table (at 12), then the names.
std::vector<uint8_t> Item(const std::vector<std::string>& names) {
    std::vector<uint8_t> bytes(12, 0);
    bytes[3] = static_cast<uint8_t>(names.size());
    PutU32(&bytes, 8, 12);
    bytes.resize(12 + 4 * names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        PutU32(&bytes, 12 + 4 * i, PutName(&bytes, names[i]));
    }
    return bytes;
}

// Records each load and hands out a resource naming the path.
struct RecordingLoader {
    std::vector<std::pair<std::string, uint8_t>> calls;
    ModelSetFileLoader Function() {
        return [this](const std::string& path, uint8_t flag) {
            calls.emplace_back(path, flag);
            return std::static_pointer_cast<void>(std::make_shared<std::string>(path));
        };
    }
};

std::string PathOf(const SharedResource& resource) {
    return resource ? *static_cast<const std::string*>(resource.get()) : std::string("<none>");
}

TEST(LoadModelSetPart, LoadsModelAndDerivedMaterialAndTextureNames) {
    RecordingLoader loader;
    ModelSetPart part;
    const std::vector<uint8_t> description = Description("", "");
    const std::vector<uint8_t> item = Item({"stage/bg01.emd"});
    ASSERT_TRUE(LoadModelSetPart(&part, description, item, "resource/Battle/", 7, loader.Function()));
    const std::vector<std::pair<std::string, uint8_t>> expected = {
        {"resource/Battle/stage/bg01.emd", 7},
        {"resource/Battle/stage/bg01.emm", 7},
        {"resource/Battle/stage/bg01.emb", 7},
    };
    EXPECT_EQ(loader.calls, expected);
    EXPECT_EQ(PathOf(part.model), "resource/Battle/stage/bg01.emd");
    EXPECT_EQ(PathOf(part.materials), "resource/Battle/stage/bg01.emm");
    EXPECT_EQ(PathOf(part.textures), "resource/Battle/stage/bg01.emb");
}

TEST(LoadModelSetPart, UsesTheDescriptionsOwnNames) {
    struct Case {
        std::string material;
        std::string texture;
        std::string materials;
        std::string textures;
    };
    const Case cases[] = {
        {"", "common.emb", "base/m.a.emm", "base/common.emb"},
        {"shared.emm", "", "base/shared.emm", "base/m.a.emb"},
        {"x.emm", "y.emb", "base/x.emm", "base/y.emb"},
    };
    for (const Case& test : cases) {
        RecordingLoader loader;
        ModelSetPart part;
        ASSERT_TRUE(LoadModelSetPart(&part, Description(test.material, test.texture), Item({"m.a.emd", "second"}),
                                     "base/", 0, loader.Function()));
        EXPECT_EQ(PathOf(part.model), "base/m.a.emd");
        EXPECT_EQ(PathOf(part.materials), test.materials);
        EXPECT_EQ(PathOf(part.textures), test.textures);
    }
}

TEST(LoadModelSetPart, LoadsNothingForANameWithoutExtensionOrAnEmptyItem) {
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"stage/bg01"}, std::vector<std::string>{".emd"}, std::vector<std::string>{}}) {
        RecordingLoader loader;
        ModelSetPart part;
        EXPECT_FALSE(LoadModelSetPart(&part, Description("", ""), Item(names), "base/", 0, loader.Function()));
        EXPECT_TRUE(loader.calls.empty());
        EXPECT_EQ(part.model, nullptr);
        EXPECT_EQ(part.materials, nullptr);
        EXPECT_EQ(part.textures, nullptr);
    }
}

TEST(LoadModelSetPart, RefusesOffsetsOutsideTheData) {
    const std::vector<uint8_t> goodDescription = Description("mat.emm", "");
    const std::vector<uint8_t> goodItem = Item({"a.emd"});
    struct Case {
        const char* name;
        std::vector<uint8_t> description;
        std::vector<uint8_t> item;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> item = goodItem;
        PutU32(&item, 8, 0xFFFFFFF0u); // name table far outside
        cases.push_back({"name table offset", goodDescription, item});
    }
    {
        std::vector<uint8_t> item = goodItem;
        PutU32(&item, 12, static_cast<uint32_t>(item.size())); // name offset at the end
        cases.push_back({"model name offset", goodDescription, item});
    }
    {
        std::vector<uint8_t> item = goodItem;
        item.pop_back(); // the model name loses its terminator
        cases.push_back({"unterminated model name", goodDescription, item});
    }
    {
        std::vector<uint8_t> description = goodDescription;
        PutU32(&description, 40, 4096);
        cases.push_back({"material name offset", description, goodItem});
    }
    {
        std::vector<uint8_t> description = goodDescription;
        PutU32(&description, 44, static_cast<uint32_t>(description.size()) - 1); // points at the last zero: ok
        description.back() = 'x';                                                // ...which is no longer zero
        cases.push_back({"texture name unterminated", description, goodItem});
    }
    cases.push_back({"short description", std::vector<uint8_t>(40, 0), goodItem});
    cases.push_back({"short item", goodDescription, std::vector<uint8_t>(goodItem.begin(), goodItem.begin() + 10)});

    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RecordingLoader loader;
        ModelSetPart part;
        EXPECT_FALSE(LoadModelSetPart(&part, test.description, test.item, "base/", 0, loader.Function()));
        EXPECT_TRUE(loader.calls.empty());
    }
}

TEST(ModelSetEntry, TakesPlacementAndValueFromTheRecord) {
    std::vector<uint8_t> record(100);
    for (size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<uint8_t>(i);
    }
    ModelSetEntry entry;
    ASSERT_TRUE(ModelSetEntry::FromRecord(record, &entry));
    EXPECT_EQ(entry.placement[0], 0);
    EXPECT_EQ(entry.placement[95], 95);
    EXPECT_EQ(entry.recordValue, 0x63626160u);
    EXPECT_EQ(entry.userWords, (std::array<uint64_t, 5>{}));
    EXPECT_EQ(entry.value, 0);
    EXPECT_FLOAT_EQ(entry.scale, 1.0f);
    EXPECT_FALSE(ModelSetEntry::FromRecord(std::span<const uint8_t>(record.data(), 99), &entry));
}

TEST(ModelSetList, GrowsByHalfItsCapacityAndSharesResources) {
    ModelSetPartList list;
    std::vector<size_t> capacities;
    auto model = std::static_pointer_cast<void>(std::make_shared<int>(5));
    ModelSetPart part;
    part.model = model;
    for (int i = 0; i < 10; ++i) {
        list.Append(part);
        capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 3, 4, 6, 6, 9, 9, 9, 13}));
    EXPECT_EQ(list.Size(), 10u);
    EXPECT_EQ(list[9].model.get(), model.get()); // shared, not duplicated
    EXPECT_EQ(model.use_count(), 12);            // the local, the part and ten copies
    list.Clear();
    EXPECT_EQ(model.use_count(), 2);
}

} // namespace
} // namespace Vantor::Velk
