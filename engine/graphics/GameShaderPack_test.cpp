#include "engine/graphics/GameShaderPack.h"

#include "engine/graphics/EmbContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Vantor {
namespace {

void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        (*out)[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// An EMB image with named entries (empty data = absent entry).
std::vector<uint8_t> Emb(const std::vector<std::pair<std::string, std::string>>& entries) {
    const size_t count = entries.size();
    const size_t table = 32;
    const size_t names = table + count * 8;
    std::vector<uint8_t> out(names + count * 4, 0);
    std::memcpy(out.data(), "#EMB", 4);
    PutU32(&out, 12, static_cast<uint32_t>(count));
    PutU32(&out, 24, static_cast<uint32_t>(table));
    PutU32(&out, 28, static_cast<uint32_t>(names));
    for (size_t i = 0; i < count; ++i) {
        PutU32(&out, names + i * 4, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), entries[i].first.begin(), entries[i].first.end());
        out.push_back(0);
    }
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].second.empty()) {
            continue;
        }
        const size_t row = table + i * 8;
        PutU32(&out, row, static_cast<uint32_t>(out.size() - row));
        PutU32(&out, row + 4, static_cast<uint32_t>(entries[i].second.size()));
        out.insert(out.end(), entries[i].second.begin(), entries[i].second.end());
    }
    return out;
}

std::vector<uint8_t> Techniques(const std::vector<std::string>& lines) {
    std::vector<uint8_t> out(20 + lines.size() * 4, 0);
    PutU32(&out, 12, static_cast<uint32_t>(lines.size()));
    PutU32(&out, 16, 20);
    for (size_t i = 0; i < lines.size(); ++i) {
        PutU32(&out, 20 + i * 4, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), lines[i].begin(), lines[i].end());
        out.push_back(0);
    }
    return out;
}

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
        source.files["resource/common/shader/game_shader_vs.emb"].data =
            Emb({{"Game_VS.hlsl", "vsblob"}, {"ThisNameIsLongerThanThirtyOneCharacters_VS.x", "b"}});
        source.files["resource/common/shader/game_shader_ps.emb"].data = Emb({{"Game_PS", "psblob"}});
        source.files["resource/common/shader/game_technique_sds.sds"].data =
            Techniques({"> Game_VS\tGame_PS\t/MtxP WVP"});
    }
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
    EXPECT_EQ(pack.Techniques(), (std::vector<std::string>{"> Game_VS\tGame_PS\t/MtxP WVP"}));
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

TEST_F(GameShaderPackTest, ABadPackOrLineStopsOnlyItsOwnList) {
    source.files["resource/common/shader/game_shader_vs.emb"].data = Emb({{"A_VS", "x"}, {"B_VS", ""}, {"C_VS", "y"}});
    source.files["resource/common/shader/game_shader_ps.emb"].data = {'N', 'O', 'P', 'E'};
    source.files["resource/common/shader/game_technique_sds.sds"].data =
        Techniques({"> A_VS\tP\t/MtxP WVP", "garbage", "> A_VS\tP"});
    GameShaderPack pack(source);
    pack.StartLoad();
    ASSERT_EQ(pack.IsReady(), 1);
    EXPECT_EQ(pack.VertexShaders(), (std::vector<std::string>{"A_VS"}));
    EXPECT_TRUE(pack.PixelShaders().empty());
    EXPECT_EQ(pack.Techniques().size(), 1u);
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
