#include "game/spine/MaterialTextureBinding.h"

#include "engine/graphics/DrawResourceServices.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/Texture.h"
#include "tools/DdsImageWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Builds model data files of the layout the binding reads.
class BindingModelFile {
public:
    struct Sub {
        uint16_t id;
        std::vector<std::pair<uint8_t, std::string>> textures; // kind, name
        bool withKinds = true;
    };
    struct Material {
        uint8_t type;
        std::vector<Sub> subs;
    };
    struct Entry {
        uint16_t id;
        uint8_t type;
        uint32_t value;
    };

    std::vector<uint8_t> Build(const std::vector<Material>& materials, const std::vector<std::vector<Entry>>& models) {
        bytes.assign(32, 0);
        Put<uint16_t>(12, static_cast<uint16_t>(materials.size()));
        Put<uint16_t>(14, static_cast<uint16_t>(models.size()));
        const uint32_t modelTable = Grow(4 * models.size());
        Put<uint32_t>(20, modelTable);
        for (size_t m = 0; m < models.size(); ++m) {
            const uint32_t record = Grow(16);
            Put<uint32_t>(modelTable + 4 * m, record);
            Put<uint16_t>(record + 10, static_cast<uint16_t>(models[m].size()));
            const uint32_t entries = Grow(100 * models[m].size());
            Put<uint32_t>(record + 12, entries - record);
            for (size_t e = 0; e < models[m].size(); ++e) {
                const uint32_t entry = entries + static_cast<uint32_t>(100 * e);
                Put<uint16_t>(entry, models[m][e].id);
                Put<uint8_t>(entry + 2, models[m][e].type);
                Put<uint8_t>(entry + 50, static_cast<uint8_t>(0xA0 + e));
                Put<uint32_t>(entry + 96, models[m][e].value);
            }
        }
        const uint32_t materialTable = Grow(48 * materials.size());
        Put<uint32_t>(16, materialTable);
        for (size_t i = 0; i < materials.size(); ++i) {
            const uint32_t material = materialTable + static_cast<uint32_t>(48 * i);
            Put<uint8_t>(material + 16, materials[i].type);
            Put<uint16_t>(material + 30, static_cast<uint16_t>(materials[i].subs.size()));
            const uint32_t subs = Grow(12 * materials[i].subs.size());
            Put<uint32_t>(material + 32, subs - material);
            for (size_t s = 0; s < materials[i].subs.size(); ++s) {
                const Sub& sub = materials[i].subs[s];
                const uint32_t at = subs + static_cast<uint32_t>(12 * s);
                Put<uint16_t>(at, sub.id);
                Put<uint8_t>(at + 3, static_cast<uint8_t>(sub.textures.size()));
                const uint32_t kinds = Grow(sub.textures.size());
                const uint32_t names = Grow(4 * sub.textures.size());
                Put<uint32_t>(at + 4, sub.withKinds ? kinds - at : 0);
                Put<uint32_t>(at + 8, names - at);
                for (size_t t = 0; t < sub.textures.size(); ++t) {
                    Put<uint8_t>(kinds + t, sub.textures[t].first);
                    const std::string& name = sub.textures[t].second;
                    const uint32_t text = Grow(name.size() + 1);
                    std::memcpy(bytes.data() + text, name.c_str(), name.size() + 1);
                    Put<uint32_t>(names + 4 * t, text - at);
                }
            }
        }
        return bytes;
    }

private:
    uint32_t Grow(size_t n) {
        const uint32_t at = static_cast<uint32_t>(bytes.size());
        bytes.resize(bytes.size() + n, 0);
        return at;
    }
    template <class T> void Put(size_t offset, T value) { std::memcpy(bytes.data() + offset, &value, sizeof(T)); }

    std::vector<uint8_t> bytes;
};

class MaterialTextureBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_device.Create());
        RenderManagerParams params;
        params.textureTableSize = 4;
        params.samplerPoolSize = 2;
        RenderManager::GetInstance().Initialize(params);
        m_service.SetFileReader([this](const std::string& path, std::vector<uint8_t>* bytes) {
            m_paths.push_back(path);
            *bytes = ::Velk::Tools::BuildDdsImage(4, 4, 0xFFFFFFFF);
            return true;
        });
    }
    void TearDown() override {
        m_lists = BindingLists{};
        m_service.PurgeUnused();
        RenderManager::GetInstance().Shutdown();
        m_manager.Shutdown();
    }

    int32_t Bind(const std::vector<uint8_t>& file, int32_t model) {
        m_holder = ModelFileHolder{ModelFileHolder::kLoaded, file.data(), file.size()};
        return BindMaterialTextures(&m_lists, &m_holder, "tex/", 0, model, &m_service);
    }

    PublishedTestDevice m_device;
    GpuObjectManager m_manager;
    DrawResourceServices m_service;
    std::vector<std::string> m_paths;
    BindingLists m_lists;
    ModelFileHolder m_holder;
};

TEST_F(MaterialTextureBindingTest, OnlyTheFirstMatchingEntryIsBoundWithItsTexturesBySlotKind) {
    BindingModelFile builder;
    const std::vector<uint8_t> file =
        builder.Build({{0, {{5, {{2, "a.dds"}, {0, "b.dds"}, {7, "skipped.dds"}}}, {9, {{1, "later.dds"}}}}},
                       {1, {{9, {{0, "second.dds"}}}}}},
                      {{{3, 0, 1}, {5, 0, 0xCAFE}, {9, 0, 2}}});
    ASSERT_EQ(0, Bind(file, 0));
    ASSERT_EQ(1u, m_lists.textures.size());
    EXPECT_TRUE(m_lists.secondKind.empty());
    const TextureBinding& binding = m_lists.textures[0];
    EXPECT_EQ(0xCAFEu, binding.value);
    EXPECT_EQ(5, binding.entry[0]);
    EXPECT_EQ(0xA1, binding.entry[50]);
    EXPECT_EQ(1.0f, binding.weight);
    EXPECT_EQ((std::vector<std::string>{"tex/a.dds", "tex/b.dds"}), m_paths);
    ASSERT_NE(nullptr, binding.textures[2]);
    ASSERT_NE(nullptr, binding.textures[0]);
    EXPECT_EQ(nullptr, binding.textures[1]);
    EXPECT_EQ(4u, binding.textures[2]->width);
    EXPECT_EQ(2u, m_service.Count());
}

TEST_F(MaterialTextureBindingTest, ASecondKindMaterialRecordsItsInputsAndOtherTypesStopTheSearch) {
    BindingModelFile builder;
    const std::vector<uint8_t> file =
        builder.Build({{1, {{4, {}}}}, {7, {{6, {{0, "x.dds"}}}}}, {0, {{6, {{0, "never.dds"}}}}}},
                      {{{4, 1, 0}}, {{6, 7, 0}, {6, 0, 0}}});
    ASSERT_EQ(0, Bind(file, 0));
    ASSERT_EQ(1u, m_lists.secondKind.size());
    EXPECT_EQ("tex/", m_lists.secondKind[0].prefix);
    ASSERT_NE(nullptr, m_lists.secondKind[0].material);
    EXPECT_EQ(1, m_lists.secondKind[0].material[16]); // the material's type byte
    EXPECT_EQ(4, m_lists.secondKind[0].subEntry[0]);  // the matching sub-entry's id
    m_lists = BindingLists{};
    ASSERT_EQ(0, Bind(file, 1)); // type 7 matches first and binds nothing
    EXPECT_TRUE(m_lists.textures.empty());
    EXPECT_TRUE(m_paths.empty());
}

TEST_F(MaterialTextureBindingTest, AMissingKindTableLoadsNothingAndBadInputsFail) {
    BindingModelFile builder;
    BindingModelFile::Sub noKinds{2, {{0, "a.dds"}}, false};
    const std::vector<uint8_t> file = builder.Build({{0, {noKinds}}}, {{{2, 0, 0}}});
    ASSERT_EQ(0, Bind(file, 0));
    ASSERT_EQ(1u, m_lists.textures.size());
    EXPECT_TRUE(m_paths.empty());

    EXPECT_EQ(-1, Bind(file, 1)); // index equal to the count
    EXPECT_EQ(-1, Bind(file, -1));
    EXPECT_EQ(-3, BindMaterialTextures(nullptr, &m_holder, "", 0, 0, &m_service));
    EXPECT_EQ(-3, BindMaterialTextures(&m_lists, nullptr, "", 0, 0, &m_service));
    ModelFileHolder loading{4, file.data(), file.size()};
    EXPECT_EQ(-1, BindMaterialTextures(&m_lists, &loading, "", 0, 0, &m_service));
    const std::vector<uint8_t> cut(file.begin(), file.begin() + 40);
    EXPECT_EQ(-1, Bind(cut, 0));
}

TEST_F(MaterialTextureBindingTest, TexturePathsThatLeaveTheTreeAreNotLoaded) {
    for (const char* path : {"../secret.dds", "tex/../../x.dds", "/etc/passwd", "\\\\server\\x", "C:\\x.dds", ".."}) {
        EXPECT_EQ(nullptr, m_service.LoadTexture(path)) << path;
    }
    EXPECT_TRUE(m_paths.empty());
    EXPECT_NE(nullptr, m_service.LoadTexture("tex/ok..dds"));
    EXPECT_NE(nullptr, m_service.LoadTexture("tex/sub/ok.dds"));
}

} // namespace
} // namespace Vantor::Velk
