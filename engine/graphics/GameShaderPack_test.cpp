#include "engine/graphics/GameShaderPack.h"

#include "engine/graphics/EmbContainer.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/ShaderPackTestSupport.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace Harness = Platform::Gpu::Harness;
using ShaderPackTest::Blob;
using ShaderPackTest::Emb;
using ShaderPackTest::PutU32;
using ShaderPackTest::Techniques;

struct FakeFile {
    int32_t state = ShaderFileRequest::kStateLoaded;
    std::vector<uint8_t> data;
};

class FakeRequest : public ShaderFileRequest {
public:
    explicit FakeRequest(FakeFile& file) : m_file(file) {}
    int32_t GetState() override { return m_file.state; }
    const uint8_t* GetData() const override { return m_file.data.data(); }
    size_t GetSize() const override { return m_file.data.size(); }

private:
    FakeFile& m_file;
};

class FakeSource : public ShaderFileSource {
public:
    std::unique_ptr<ShaderFileRequest> Request(const char* path) override {
        requested.push_back(path);
        auto found = files.find(path);
        if (found == files.end()) {
            return nullptr;
        }
        return std::make_unique<FakeRequest>(found->second);
    }
    std::map<std::string, FakeFile> files;
    std::vector<std::string> requested;
};

class GameShaderPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Create());
        vs = Blob(Gpu::ShaderStage::Vertex);
        ps = Blob(Gpu::ShaderStage::Pixel);
        source.files["resource/common/shader/game_shader_vs.emb"].data =
            Emb({{"Game_VS.hlsl", vs}, {"ThisNameIsLongerThanThirtyOneCharacters_VS.x", vs}});
        source.files["resource/common/shader/game_shader_ps.emb"].data = Emb({{"Game_PS", ps}});
        source.files["resource/common/shader/game_technique_sds.sds"].data =
            Techniques({"Game Game_VS\tGame_PS\t/MtxP WVP"});
        // Built-ins: one shader each and one technique besides the closing one.
        const std::vector<uint8_t> vertexBuiltIns = Emb({{"Color_VS", vs}, {"Game_VS", vs}});
        const std::vector<uint8_t> pixelBuiltIns = Emb({{"Color_PS", ps}});
        const std::vector<uint8_t> techniqueBuiltIns = Techniques({"Plain Color_VS Color_PS"});
        VertexShaderTable::GetInstance().SetBuiltInPackage(vertexBuiltIns.data(), vertexBuiltIns.size());
        PixelShaderTable::GetInstance().SetBuiltInPackage(pixelBuiltIns.data(), pixelBuiltIns.size());
        TechniqueRegistry::GetInstance().SetBuiltInTable(techniqueBuiltIns.data(), techniqueBuiltIns.size());
    }
    void TearDown() override {
        TechniqueRegistry::GetInstance().ClearTechniques();
        TechniqueRegistry::GetInstance().SetBuiltInTable(nullptr, 0);
        for (ShaderTable* table : {static_cast<ShaderTable*>(&VertexShaderTable::GetInstance()),
                                   static_cast<ShaderTable*>(&PixelShaderTable::GetInstance())}) {
            table->ClearTable();
            table->SetBuiltInPackage(nullptr, 0);
        }
        manager.Shutdown();
        device.Destroy();
    }
    GpuObjectManager manager;
    PublishedTestDevice device;
    std::string vs;
    std::string ps;
    FakeSource source;
};

TEST_F(GameShaderPackTest, RequestsTheThreeFilesInOrder) {
    GameShaderPack pack(source);
    EXPECT_EQ(GameShaderPack::GetInstance(), &pack);
    pack.StartLoad();
    EXPECT_EQ(source.requested, (std::vector<std::string>{"resource/common/shader/game_shader_vs.emb",
                                                          "resource/common/shader/game_shader_ps.emb",
                                                          "resource/common/shader/game_technique_sds.sds"}));
}

TEST_F(GameShaderPackTest, WaitsForEveryFileThenRegistersOnce) {
    GameShaderPack pack(source);
    source.files["resource/common/shader/game_shader_ps.emb"].state = 4;
    pack.StartLoad();
    EXPECT_EQ(pack.IsReady(), 0);
    EXPECT_FALSE(pack.IsRegistered());
    EXPECT_FALSE(pack.IsFailed());
    source.files["resource/common/shader/game_shader_ps.emb"].state = ShaderFileRequest::kStateLoaded;
    EXPECT_EQ(pack.IsReady(), 1);
    EXPECT_TRUE(pack.IsRegistered());
    EXPECT_EQ(pack.VertexShaders(), (std::vector<std::string>{"Game_VS", "ThisNameIsLongerThanThirtyOneCh"}));
    EXPECT_EQ(pack.PixelShaders(), (std::vector<std::string>{"Game_PS"}));
    EXPECT_EQ(pack.Techniques(), (std::vector<std::string>{"Game"}));
    // Built-ins first, the game's own behind them: the game's Game_VS wins the lookup.
    const VertexShaderTable& vertex = VertexShaderTable::GetInstance();
    EXPECT_EQ(2, vertex.GetBuiltInCount());
    EXPECT_EQ(2, vertex.Find("Game_VS"));
    const TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
    EXPECT_EQ(2, registry.GetBuiltInCount());
    EXPECT_EQ(1, registry.Find(">"));
    EXPECT_EQ(2, registry.GetTechnique(registry.Find("Game"))->vertexShaderIndex);
    // The requests are gone: ready at once afterwards, even when the files would now fail.
    source.files["resource/common/shader/game_shader_vs.emb"].state = ShaderFileRequest::kStateFailed;
    EXPECT_EQ(pack.IsReady(), 1);
    EXPECT_FALSE(pack.IsFailed());
}

TEST_F(GameShaderPackTest, AFailedOrMissingFileIsReportedAndNeverReady) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        FakeSource local = source;
        if (missing) {
            local.files.erase("resource/common/shader/game_technique_sds.sds");
        } else {
            local.files["resource/common/shader/game_technique_sds.sds"].state = ShaderFileRequest::kStateFailed;
        }
        GameShaderPack pack(local);
        pack.StartLoad();
        EXPECT_TRUE(pack.IsFailed());
        EXPECT_EQ(pack.IsReady(), 0);
        EXPECT_FALSE(pack.IsRegistered());
    }
}

TEST_F(GameShaderPackTest, ABadPackOrLineStopsOnlyItsOwnPart) {
    source.files["resource/common/shader/game_shader_vs.emb"].data = Emb({{"A_VS", vs}, {"B_VS", ""}, {"C_VS", vs}});
    source.files["resource/common/shader/game_shader_ps.emb"].data = {'N', 'O', 'P', 'E'};
    source.files["resource/common/shader/game_technique_sds.sds"].data =
        Techniques({"One A_VS\tColor_PS\t/MtxP WVP", "garbage", "Two C_VS\tColor_PS"});
    GameShaderPack pack(source);
    pack.StartLoad();
    ASSERT_EQ(pack.IsReady(), 1);
    // The package goes on past the absent entry; the refused pixel pack adds nothing; the table
    // stops at the line that does not parse.
    EXPECT_EQ(pack.VertexShaders(), (std::vector<std::string>{"A_VS", "C_VS"}));
    EXPECT_TRUE(pack.PixelShaders().empty());
    EXPECT_EQ(pack.Techniques(), (std::vector<std::string>{"One"}));
}

TEST_F(GameShaderPackTest, NothingStartedIsReadyAndUnloadForgetsTheRegistration) {
    GameShaderPack pack(source);
    EXPECT_EQ(pack.IsReady(), 1);
    EXPECT_FALSE(pack.IsRegistered());
    pack.StartLoad();
    ASSERT_EQ(pack.IsReady(), 1);
    pack.Unload();
    EXPECT_FALSE(pack.IsRegistered());
    EXPECT_TRUE(pack.VertexShaders().empty());
}

TEST(EmbContainer, RejectsOffsetsOutsideTheData) {
    std::vector<uint8_t> good = Emb({{"a", "xyz"}});
    EmbContainer container;
    std::string error;
    ASSERT_TRUE(container.Parse(good.data(), good.size(), true, &error)) << error;
    EXPECT_EQ(container.At(0).size, 3u);
    EXPECT_EQ(container.At(5).data, nullptr);

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {{"count", 12, 1000000},
                          {"table", 24, 0xFFFFFF00},
                          {"names", 28, 0xFFFFFF00},
                          {"entry size", 36, 1000},
                          {"entry offset", 32, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        PutU32(&bad, c.at, c.value);
        EXPECT_FALSE(container.Parse(bad.data(), bad.size(), true, &error));
        EXPECT_EQ(container.Count(), 0u);
    }
    EXPECT_FALSE(container.Parse(good.data(), 31, false, &error));
}

} // namespace
} // namespace Vantor
