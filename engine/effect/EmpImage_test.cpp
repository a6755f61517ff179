#include "engine/effect/EmpImage.h"

#include "engine/effect/EmPtclTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vantor::Kestra {
namespace {

using Testing::ClearPtclLog;
using Testing::MakeNode;
using Testing::PtclLogged;
using Velk::Tools::EmpField;
using Velk::Tools::EmpImageWriter;
using Velk::Tools::EmpMeshPart;
using Velk::Tools::EmpNode;

// A tree with every checked part: a null with a field and tracks, a mesh emitter, a particle node
// with a texture table.
EmpImageWriter ImageTestFullTree() {
    EmpImageWriter writer;
    EmpNode root = MakeNode("root", 0, 10);
    root.tracks.push_back({0, 1, 1, false, 0.0f, 4, {0, 3}, {0.0f, 1.0f}, {}});
    EmpField field;
    field.type = 5;
    field.tracks.push_back({1, 0, 0, false, 0.0f, 2, {0}, {9.8f}, {}});
    root.fields.push_back(field);
    EmpNode mesh = MakeNode("mesh", 260, 10);
    mesh.hasMesh = true;
    EmpMeshPart part;
    part.format = 0x47;
    part.stride = 36;
    part.vertexFloats.assign(9 * 3, 0.0f);
    part.indexBlocks = {{0, 1, 2}};
    mesh.meshParts.push_back(part);
    EmpNode particle = MakeNode("spark", 512, 10);
    particle.textureUsed = {false, true};
    particle.textures.resize(1);
    root.children.push_back(mesh);
    root.children.push_back(particle);
    writer.roots.push_back(root);
    return writer;
}

template <typename T> void ImageTestPut(std::vector<uint8_t>& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}
template <typename T> T ImageTestGet(const std::vector<uint8_t>& bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

TEST(EmpImageTest, SampleTreePassesAndDamageIsRefusedWithALogLine) {
    EmpImageWriter writer = ImageTestFullTree();
    const std::vector<uint8_t> good = writer.Build();
    const std::vector<uint32_t> nodes = writer.NodeOffsets(); // root, mesh, particle
    {
        std::vector<uint8_t> copy = good;
        EXPECT_TRUE(EmpImage(copy.data(), copy.size()).IsValid());
    }
    const size_t root = nodes[0];
    const size_t mesh = nodes[1];
    const size_t particle = nodes[2];
    const uint32_t meshRecord = ImageTestGet<uint32_t>(good, mesh + 0xBC);
    const uint32_t partOffset = ImageTestGet<uint32_t>(good, mesh + meshRecord + 8);
    const size_t part = mesh + meshRecord + partOffset;
    const uint32_t blockTable = ImageTestGet<uint32_t>(good, part + 28);
    const size_t block = part + ImageTestGet<uint32_t>(good, part + blockTable);
    const size_t fieldTable = root + ImageTestGet<uint32_t>(good, root + 148);
    const size_t fieldTracks = fieldTable + ImageTestGet<uint32_t>(good, fieldTable + 4);
    const size_t nodeTracks = root + 0x88 + ImageTestGet<uint32_t>(good, root + 0x8C);
    const size_t keyData = nodeTracks + ImageTestGet<uint32_t>(good, nodeTracks + 12);

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const uint32_t far = 0x7FFFFFF0u;
    const Case cases[] = {
        {"short header", [](std::vector<uint8_t>& b) { b.resize(12); }},
        {"root offset", [&](std::vector<uint8_t>& b) { ImageTestPut<uint32_t>(b, 16, far); }},
        {"record cut", [&](std::vector<uint8_t>& b) { b.resize(particle + 190); }},
        {"sibling offset", [&](std::vector<uint8_t>& b) { ImageTestPut<uint32_t>(b, root + 152, far); }},
        {"child offset", [&](std::vector<uint8_t>& b) { ImageTestPut<uint32_t>(b, root + 156, far); }},
        {"child cycle",
         [&](std::vector<uint8_t>& b) {
             ImageTestPut<uint32_t>(b, particle + 152, static_cast<uint32_t>(mesh - particle));
         }},
        {"field table", [&](std::vector<uint8_t>& b) { ImageTestPut<int16_t>(b, root + 144, 30000); }},
        {"field tracks", [&](std::vector<uint8_t>& b) { ImageTestPut<uint16_t>(b, fieldTable + 2, 5000); }},
        {"field track target", [&](std::vector<uint8_t>& b) { b[fieldTracks] = 3; }},
        {"node track component", [&](std::vector<uint8_t>& b) { b[nodeTracks + 1] = 0x14; }},
        {"node track target", [&](std::vector<uint8_t>& b) { b[nodeTracks] = 9; }},
        {"key count", [&](std::vector<uint8_t>& b) { ImageTestPut<uint16_t>(b, nodeTracks + 10, 60000); }},
        {"key index k", [&](std::vector<uint8_t>& b) { ImageTestPut<uint16_t>(b, keyData + 4 + 8 + 2, 2); }},
        {"texture table", [&](std::vector<uint8_t>& b) { ImageTestPut<int16_t>(b, particle + 178, 30000); }},
        {"texture entry",
         [&](std::vector<uint8_t>& b) {
             const size_t table = particle + ImageTestGet<uint32_t>(b, particle + 180);
             ImageTestPut<uint32_t>(b, table + 4, far);
         }},
        {"mesh record", [&](std::vector<uint8_t>& b) { ImageTestPut<uint32_t>(b, mesh + 0xBC, far); }},
        {"mesh parts", [&](std::vector<uint8_t>& b) { ImageTestPut<uint16_t>(b, mesh + meshRecord + 6, 60000); }},
        {"vertex count", [&](std::vector<uint8_t>& b) { ImageTestPut<uint16_t>(b, part + 16, 60000); }},
        {"vertex stride", [&](std::vector<uint8_t>& b) { ImageTestPut<uint16_t>(b, part + 18, 20); }},
        {"index count", [&](std::vector<uint8_t>& b) { ImageTestPut<uint16_t>(b, block + 18, 60000); }},
        {"mesh index", [&](std::vector<uint8_t>& b) { ImageTestPut<uint16_t>(b, block + 54 + 2, 3); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        ClearPtclLog();
        EmpImage image(bytes.data(), bytes.size());
        EXPECT_FALSE(image.IsValid()) << c.what;
        EXPECT_TRUE(PtclLogged("EmpImage: bad")) << c.what;
        EXPECT_EQ(image.FirstRoot(), nullptr) << c.what;
    }
}

TEST(EmpImageTest, DepthLimitIs256Levels) {
    for (int levels : {256, 257}) {
        EmpImageWriter writer;
        EmpNode leaf = MakeNode("n", 300, 1);
        for (int i = 1; i < levels; ++i) {
            EmpNode parent = MakeNode("n", 300, 1);
            parent.children.push_back(std::move(leaf));
            leaf = std::move(parent);
        }
        writer.roots.push_back(std::move(leaf));
        std::vector<uint8_t> bytes = writer.Build();
        EXPECT_EQ(EmpImage(bytes.data(), bytes.size()).IsValid(), levels == 256) << levels;
    }
}

TEST(EmpImageTest, RefusedImagesAreNeitherRegisteredNorPlayed) {
    ClearPtclLog();
    EmParticleEngine engine;
    const EmEngineDesc desc = Testing::SmallDesc();
    ASSERT_EQ(engine.Create(&desc, nullptr), 1);
    std::vector<uint8_t> bytes(8, 0);
    EmpImage image(bytes.data(), bytes.size());
    engine.RegisterResource(2, nullptr, &image);
    EXPECT_EQ(engine.GetResourceCount(), 0u);
    EXPECT_EQ(engine.CreateEffect(&image, nullptr, 0, 1.0f), nullptr);
    EXPECT_TRUE(PtclLogged("refused"));
}

TEST(EmpImageTest, UpgradeTable) {
    struct Case {
        uint16_t version;
        uint16_t minor;
        bool upgraded;
    };
    const Case cases[] = {{0x8000 | 4800, 0, false}, {0x8000 | 4799, 0, true}, {2, 10, true}, {2, 11, false}};
    for (const Case& c : cases) {
        for (bool bit13 : {false, true}) {
            EmpImageWriter writer;
            writer.versionWord = c.version;
            writer.minorWord = c.minor;
            EmpNode root = MakeNode("root", 0, 10);
            EmpNode particle = MakeNode("p", 513, 10);
            particle.flags = bit13 ? (1u << 13) | (1u << 17) : 0;
            particle.upgradeSource = 2.5f;
            particle.upgradeTarget = 1.0f;
            root.children.push_back(particle);
            writer.roots.push_back(root);
            std::vector<uint8_t> bytes = writer.Build();
            const size_t node = writer.NodeOffsets()[1];
            EmpImage image(bytes.data(), bytes.size());
            ASSERT_TRUE(image.IsValid());
            const uint32_t before = ImageTestGet<uint32_t>(bytes, node + 32);
            image.Upgrade();
            image.Upgrade(); // a second run changes nothing more
            const uint32_t flags = ImageTestGet<uint32_t>(bytes, node + 32);
            const float target = ImageTestGet<float>(bytes, node + 196);
            uint32_t expected = before;
            float expectedTarget = 1.0f;
            if (c.upgraded) {
                expected = bit13 ? (before & ~(1u << 17)) | (1u << 15) | (1u << 16) : before | (7u << 15);
                expectedTarget = bit13 ? 2.5f : 1.0f;
            }
            EXPECT_EQ(flags, expected) << c.version << "." << c.minor << " bit13 " << bit13;
            EXPECT_EQ(target, expectedTarget) << c.version << "." << c.minor << " bit13 " << bit13;
            EXPECT_EQ(ImageTestGet<uint16_t>(bytes, 8), c.version); // the version word stays
            // The null node is never touched.
            EXPECT_EQ(ImageTestGet<uint32_t>(bytes, writer.NodeOffsets()[0] + 32), 0u);
        }
    }
}

} // namespace
} // namespace Vantor::Kestra
