#include "engine/graphics/MaterialVariantCache.h"

#include "engine/core/Digest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor {
namespace {

struct VariantCacheTestResource final : ModelMaterialSource {
    uint32_t materials = 0;
    uint32_t GetMaterialCount() const override { return materials; }
};

struct VariantCacheTestGroup final : ModelOverrideGroup {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void ApplyModelOverrideGroup(const ModelMaterialSource& resource) override {
        log->push_back(name + ":" + std::to_string(resource.GetMaterialCount()));
    }
};

struct VariantCacheTestInstance final : ModelOverrideTarget {
    uint32_t required = 0;
    std::vector<ModelOverrideGroup*> groups;
    uint32_t GetRequiredMaterialCount() const override { return required; }
    size_t GetOverrideGroupCount() const override { return groups.size(); }
    ModelOverrideGroup* GetOverrideGroup(size_t index) override { return groups[index]; }
};

TEST(MaterialOverridesTest, GroupsBindOnlyWhenTheResourceHasEnoughMaterials) {
    std::vector<std::string> log;
    VariantCacheTestGroup first;
    first.log = &log;
    first.name = "first";
    VariantCacheTestGroup second = first;
    second.name = "second";
    VariantCacheTestInstance instance;
    instance.required = 3;
    instance.groups = {&first, nullptr, &second};
    VariantCacheTestResource resource;
    resource.materials = 2;
    ApplyMaterialOverrides(instance, resource);
    EXPECT_TRUE(log.empty());
    resource.materials = 3;
    ApplyMaterialOverrides(instance, resource);
    EXPECT_EQ((std::vector<std::string>{"first:3", "second:3"}), log);
}

TEST(MaterialVariantCacheTest, FindMatchesTheCallersDataCompletedByTheKindsDefaults) {
    MaterialVariantCache cache;
    const uint8_t defaults[6] = {9, 9, 9, 9, 7, 7};
    cache.AddKind(3, defaults, 6);
    const uint8_t full[6] = {1, 2, 3, 4, 7, 7};
    const uint8_t other[6] = {1, 2, 3, 5, 7, 7};
    ASSERT_TRUE(cache.AddVariant(3, "Lit", full, 6));
    ASSERT_TRUE(cache.AddVariant(3, "Other", other, 6));
    EXPECT_FALSE(cache.AddVariant(4, "Lit", full, 6)); // unknown kind
    const uint8_t prefix[4] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        uint32_t kind;
        const uint8_t* data;
        int32_t length;
        const char* technique; // null: none
    };
    const uint8_t longer[7] = {1, 2, 3, 4, 7, 7, 0};
    const uint8_t changedTail[6] = {1, 2, 3, 4, 7, 8};
    const Case cases[] = {
        {"whole data", 3, full, 6, "Lit"},
        {"completed by the defaults", 3, prefix, 4, "Lit"},
        {"the other variant", 3, other, 6, "Other"},
        {"a tail the defaults do not have", 3, changedTail, 6, nullptr},
        {"longer than the defaults", 3, longer, 7, nullptr},
        {"no data", 3, nullptr, 4, nullptr},
        {"length 0", 3, prefix, 0, nullptr},
        {"unknown kind", 5, full, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaterialVariant* variant = cache.Find(c.kind, c.data, c.length);
        if (c.technique == nullptr) {
            EXPECT_EQ(nullptr, variant);
        } else {
            ASSERT_NE(nullptr, variant);
            EXPECT_STREQ(c.technique, variant->technique);
        }
    }
    // The key is the digest of the completed data, handed out too.
    uint8_t digest[16] = {};
    const MaterialVariant* variant = cache.Find(3, prefix, 4, digest);
    ASSERT_NE(nullptr, variant);
    uint8_t expected[16] = {};
    const DigestPiece piece{full, 6};
    ASSERT_EQ(0, Md5OfPieces(&piece, 1, expected));
    EXPECT_EQ(0, std::memcmp(expected, digest, 16));
    EXPECT_EQ(0, std::memcmp(expected, variant->key, 16));
    cache.Clear();
    EXPECT_EQ(nullptr, cache.Find(3, full, 6));
}

} // namespace
} // namespace Vantor
