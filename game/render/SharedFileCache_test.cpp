#include "game/render/SharedFileCache.h"
#include "game/render/TexturePackReloadList.h"

#include "engine/core/Log.h"
#include "engine/core/LogTestSupport.h"
#include "engine/graphics/TexturePack.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/TextTestSupport.h"
#include "platform/archive/ArchiveHarness.h"
#include "tools/DdsImageWriter.h"
#include "tools/ShaderPackWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

namespace Harness = Platform::Archive::Harness;
using Testing::LogCount;
using TestSupport::Bytes;

constexpr int32_t kMox7Archive = 8;

std::vector<uint8_t> EmbImage(int32_t textures) {
    std::vector<::Velk::Tools::EmbEntry> entries;
    for (int32_t i = 0; i < textures; ++i) {
        entries.push_back({"", ::Velk::Tools::BuildDdsImage(4, 4, 0xFF00FF00u)});
    }
    return ::Velk::Tools::BuildEmbContainer(entries, false);
}

class SharedFileCacheTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        TestSupport::ArchiveTest::SetUp();
        LogChannelRegistry::GetInstance()->ClearAllHistories(); // log counts are per test
        WriteArchive(kMox7Archive, {{"cache/one.txt", Bytes("first file"), false, ""},
                                    {"cache/two.txt", Bytes("second file"), false, ""},
                                    {"cache/three.emb", EmbImage(3), false, ""},
                                    {"cache/two.emb", EmbImage(2), false, ""},
                                    {"cache/plain.bin", Bytes("no texture image"), false, ""}});
        Harness::SetManualServer(true);
        ASSERT_EQ(1, StartManager());
    }

    static std::string Text(const SharedFile& file) {
        size_t size = 0;
        const uint8_t* data = SharedFileCache::GetData(file.get(), &size);
        return data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string("<null>");
    }

    static size_t LoadsOf(const std::string& path) {
        size_t count = 0;
        for (const Harness::LoadRecord& load : Harness::Loads()) {
            count += load.path == path ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SharedFileCacheTest, OnePathSharesOneEntryAndOneLoad) {
    SharedFileCache cache;
    EXPECT_EQ(&cache, SharedFileCache::GetInstance());
    SharedFile first;
    SharedFile second;
    SharedFile& returned = cache.Acquire(first, "resource/mox7/cache/one.txt", false);
    EXPECT_EQ(&first, &returned);
    cache.Acquire(second, "resource/mox7/cache/one.txt", false);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(1u, cache.GetEntryCount());
    EXPECT_EQ(1u, cache.GetLoadingCount());

    EXPECT_FALSE(SharedFileCache::IsLoaded(first));
    EXPECT_FALSE(SharedFileCache::IsFailed(first));
    EXPECT_EQ("<null>", Text(first)); // no data while loading
    cache.Sweep();
    EXPECT_EQ(1u, cache.GetLoadingCount()); // still loading: kept

    Platform::Archive::ExecuteServer();
    EXPECT_TRUE(SharedFileCache::IsLoaded(second));
    EXPECT_EQ("first file", Text(second));
    EXPECT_EQ(1u, LoadsOf("cache/one.txt"));
    cache.Sweep();
    EXPECT_EQ(0u, cache.GetLoadingCount());
    EXPECT_EQ(1u, cache.GetEntryCount()); // kept for later callers

    SharedFile third;
    cache.Acquire(third, "resource/mox7/cache/one.txt", false);
    EXPECT_EQ(first.get(), third.get());
    EXPECT_EQ(1u, LoadsOf("cache/one.txt"));
}

TEST_F(SharedFileCacheTest, SynchronousAcquireIsLoadedAtOnceAndOutlivesTheCache) {
    SharedFile kept;
    {
        SharedFileCache cache;
        cache.Acquire(kept, "resource/mox7/cache/two.txt", true);
        EXPECT_TRUE(SharedFileCache::IsLoaded(kept));
        EXPECT_EQ("second file", Text(kept));
        cache.Sweep();
        EXPECT_EQ(0u, cache.GetLoadingCount());
    }
    EXPECT_EQ(nullptr, SharedFileCache::GetInstance());
    EXPECT_EQ("second file", Text(kept)); // the caller's handle keeps the file
}

TEST_F(SharedFileCacheTest, FailedRequestSettlesWithoutLoadingAndIsLoggedOnce) {
    SharedFileCache cache;
    SharedFile missing;
    cache.Acquire(missing, "resource/mox7/cache/absent.txt", false);
    Platform::Archive::ExecuteServer();
    EXPECT_FALSE(SharedFileCache::IsLoaded(missing));
    EXPECT_TRUE(SharedFileCache::IsFailed(missing));
    EXPECT_TRUE(SharedFileCache::IsSettled(missing));
    EXPECT_EQ("<null>", Text(missing));
    cache.Sweep();
    cache.Sweep();
    EXPECT_EQ(0u, cache.GetLoadingCount());
    EXPECT_EQ(1, LogCount("Resource", "shared file \"resource/mox7/cache/absent.txt\" failed"));

    // The failed entry is kept: the path is not requested again.
    SharedFile again;
    cache.Acquire(again, "resource/mox7/cache/absent.txt", false);
    EXPECT_EQ(missing.get(), again.get());

    SharedFile empty;
    EXPECT_TRUE(SharedFileCache::IsFailed(empty));
    EXPECT_FALSE(SharedFileCache::IsLoaded(empty));
    EXPECT_EQ(nullptr, SharedFileCache::GetData(nullptr));
}

TEST_F(SharedFileCacheTest, ReloadListRemakesTexturesOnceTheFileHasLoaded) {
    TextTesting::TextGpu gpu;
    SharedFileCache cache;
    TexturePackReloadList list;
    EXPECT_EQ(&list, TexturePackReloadList::GetInstance());
    const std::vector<uint8_t> old = EmbImage(1);

    struct Case {
        const char* path;
        uint32_t texturesAfter;
    } const cases[] = {
        {"resource/mox7/cache/three.emb", 3u},
        {"resource/mox7/cache/plain.bin", 0u}, // not a texture image: the old textures go, none come
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        SharedTexturePack pack = MakeSharedTexturePack(TexturePack::Create());
        ASSERT_NE(nullptr, pack);
        ASSERT_EQ(0, pack->Load(old.data(), old.size()));
        ASSERT_EQ(1u, pack->GetCount());
        SharedFile file;
        cache.Acquire(file, test.path, false);
        list.Add(test.path, file, pack);
        list.Sweep();
        EXPECT_EQ(1u, list.GetWaitingCount()); // still loading
        EXPECT_EQ(1u, pack->GetCount());
        Platform::Archive::ExecuteServer();
        list.Sweep();
        EXPECT_EQ(0u, list.GetWaitingCount());
        EXPECT_EQ(test.texturesAfter, pack->GetCount());
        EXPECT_EQ(SharedFileCache::GetData(file.get()), pack->GetBoundImage());
    }

    // A failed file ends the wait and leaves the pack as it was.
    SharedTexturePack pack = MakeSharedTexturePack(TexturePack::Create());
    ASSERT_EQ(0, pack->Load(old.data(), old.size()));
    SharedFile missing;
    cache.Acquire(missing, "resource/mox7/cache/none.emb", false);
    list.Add("none", missing, pack);
    list.Add("ignored", SharedFile(), pack);
    EXPECT_EQ(1u, list.GetWaitingCount());
    Platform::Archive::ExecuteServer();
    list.Sweep();
    EXPECT_EQ(0u, list.GetWaitingCount());
    EXPECT_EQ(1u, pack->GetCount());
    EXPECT_EQ(old.data(), pack->GetBoundImage());
    EXPECT_EQ(1, LogCount("Resource", "texture pack \"none\""));
}

} // namespace
} // namespace Vantor::Velk
