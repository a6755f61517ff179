#include "tools/ArchivePacker.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/ArchiveTestSupport.h"
#include "platform/archive/FileSystem.h"

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Velk::Tools {
namespace {

namespace Archive = Platform::Archive;
namespace Format = Platform::Archive::Format;
using Platform::Archive::TestSupport::KitTest;
using Platform::Archive::TestSupport::TempFolder;

std::vector<uint8_t> TextBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

ArchiveKey TestKey() {
    ArchiveKey key;
    for (size_t i = 0; i < key.key.size(); ++i) {
        key.key[i] = static_cast<uint8_t>(0xA0 + i * 7);
    }
    const char iv[] = "0123456789abcdef";
    std::memcpy(key.iv.data(), iv, key.iv.size());
    return key;
}

// Deciphers with Crypto++ directly, independent of the packer's own cipher call.
std::vector<uint8_t> Decipher(const ArchiveKey& key, std::vector<uint8_t> data) {
    CryptoPP::CTR_Mode<CryptoPP::AES>::Decryption cipher;
    cipher.SetKeyWithIV(key.key.data(), key.key.size(), key.iv.data(), key.iv.size());
    cipher.ProcessData(data.data(), data.data(), data.size());
    return data;
}

std::vector<Format::IndexEntry> Decode(const std::vector<uint8_t>& image) {
    Format::FileHeader header;
    std::string error;
    std::vector<Format::IndexEntry> entries;
    EXPECT_TRUE(Format::DecodeHeader(image.data(), image.size(), image.size(), &header, &error)) << error;
    EXPECT_TRUE(Format::DecodeTable(header, image.data() + header.tableOffset, header.tableSize, &entries, &error))
        << error;
    return entries;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& image, const Format::IndexEntry& entry) {
    return {image.begin() + static_cast<ptrdiff_t>(entry.offset),
            image.begin() + static_cast<ptrdiff_t>(entry.offset + entry.size)};
}

TEST(ArchivePacker, WritesTheDocumentedLayout) {
    ArchivePacker packer;
    PackEntry first;
    first.path = "sprite/Title.ems";
    first.data = TextBytes("HELLO WORLD");
    first.attribute = "CRI_CFATTR:ENC1"; // marked, stored as given
    packer.Add(first);
    packer.Add("text/a.msg", TextBytes("abc"));
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(packer.Build(&image, &error)) << error;
    EXPECT_EQ(image, Platform::Archive::TestSupport::GoldenArchive());
}

TEST(ArchivePacker, AlignsEveryEntry) {
    ArchivePacker packer;
    const size_t sizes[] = {0, 1, 31, 32, 33, 100};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        packer.Add("e" + std::to_string(i), std::vector<uint8_t>(sizes[i], static_cast<uint8_t>(i + 1)));
    }
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(packer.Build(&image, &error)) << error;
    const auto entries = Decode(image);
    ASSERT_EQ(entries.size(), std::size(sizes));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].offset % Format::kDataAlignment, 0u) << i;
        EXPECT_EQ(entries[i].size, sizes[i]) << i;
        EXPECT_EQ(Slice(image, entries[i]), std::vector<uint8_t>(sizes[i], static_cast<uint8_t>(i + 1))) << i;
    }
    EXPECT_EQ(image.size() % Format::kDataAlignment, 0u);
}

TEST(ArchivePacker, RefusesBadEntries) {
    const struct {
        const char* name;
        std::vector<PackEntry> entries;
        bool withKey;
    } cases[] = {
        {"empty path", {{"", TextBytes("x"), false, ""}}, false},
        {"same path twice", {{"Menu/A.xml", TextBytes("1"), false, ""}, {"menu\\a.XML", TextBytes("2"), false, ""}}, false},
        {"path too long", {{std::string(Format::kMaxPathLength + 1, 'p'), TextBytes("x"), false, ""}}, false},
        {"zero byte in path", {{std::string("a\0b", 3), TextBytes("x"), false, ""}}, false},
        {"zero byte in attribute", {{"a", TextBytes("x"), false, std::string("A\0", 2)}}, false},
        {"enciphered without key", {{"a", TextBytes("secret"), true, ""}}, false},
    };
    for (const auto& c : cases) {
        ArchivePacker packer;
        if (c.withKey) {
            packer.SetKey(TestKey());
        }
        for (const PackEntry& entry : c.entries) {
            packer.Add(entry);
        }
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_FALSE(packer.Build(&image, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(image.empty()) << c.name;
    }
}

TEST(ArchivePacker, EnciphersChosenEntriesWithAesCtr) {
    const ArchiveKey key = TestKey();
    const std::vector<uint8_t> secret = TextBytes("<cards><card id=\"10018\"/></cards> and more than one block of text");
    const std::vector<uint8_t> compressed = TextBytes("CRILAYLA....packed");
    ArchivePacker packer;
    packer.SetKey(key);
    packer.Add("gamedata/cards.xml", secret, true);
    packer.Add("gamedata/plain.xml", secret, false);
    packer.Add("gamedata/packed.bin", compressed, true);
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(packer.Build(&image, &error)) << error;
    const auto entries = Decode(image);
    ASSERT_EQ(entries.size(), 3u);

    EXPECT_EQ(entries[0].attribute, kEncryptedAttribute);
    const std::vector<uint8_t> stored = Slice(image, entries[0]);
    ASSERT_EQ(stored.size(), secret.size());
    EXPECT_NE(stored, secret);
    EXPECT_EQ(Decipher(key, stored), secret);

    EXPECT_EQ(entries[1].attribute, "");
    EXPECT_EQ(Slice(image, entries[1]), secret);

    EXPECT_EQ(entries[2].attribute, kEncryptedAttribute) << "marked although stored as given";
    EXPECT_EQ(Slice(image, entries[2]), compressed);

    std::vector<uint8_t> again = secret;
    ASSERT_TRUE(ArchivePacker::ApplyCipher(key, again.data(), again.size(), &error));
    EXPECT_EQ(again, stored);
}

TEST(ArchivePacker, WriteFileMatchesBuild) {
    TempFolder temp;
    ArchivePacker packer;
    packer.SetKey(TestKey());
    packer.Add("a/one.bin", std::vector<uint8_t>(1000, 7), true);
    packer.Add("b/two.bin", std::vector<uint8_t>(33, 9));
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(packer.Build(&image, &error)) << error;
    const auto path = temp.Path() / "out.cpk";
    ASSERT_TRUE(packer.WriteFile(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, image);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "out.cpk.part"));

    EXPECT_FALSE(packer.WriteFile(temp.Path() / "missing" / "out.cpk", &error));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "missing"));
}

// Archives made by the packer, read through the kit.
class PackedArchiveTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ArchivePacker packer;
        packer.SetKey(TestKey());
        packer.Add("character/sprite/common/CHA_MN_CMN.ems", TextBytes("sprite package bytes"), true);
        packer.Add("Message\\Title.msg", TextBytes("title text"));
        packer.Add("empty.bin", {});
        packer.Add("packed.bin", TextBytes("CRILAYLA-data"), true);
        std::string error;
        ASSERT_TRUE(packer.WriteFile(archivePath, &error)) << error;
    }

    // The kit's decryption callback as a game would install it, here with the test key.
    static int32_t DecryptWithTestKey(void*, void* data, uint64_t length) {
        if (length >= 4 && std::memcmp(data, "CRIL", 4) == 0) {
            return 0;
        }
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + length);
        bytes = Decipher(TestKey(), std::move(bytes));
        std::memcpy(data, bytes.data(), bytes.size());
        return 0;
    }

    // Loads an entry the way the game does: look up, loader, callback for enciphered entries.
    std::string LoadEntry(Archive::BinderHandle binder, const char* path, bool* sawLoading) {
        Archive::EntryInfo info;
        bool found = false;
        EXPECT_EQ(Archive::FindEntry(binder, path, &info, &found), Archive::Result::Ok);
        if (!found) {
            return "<missing>";
        }
        Archive::LoaderHandle loader = nullptr;
        EXPECT_EQ(Archive::CreateLoader(&loader), Archive::Result::Ok);
        if (info.attribute == kEncryptedAttribute) {
            Archive::SetDecryptCallback(loader, &DecryptWithTestKey, nullptr);
        }
        std::vector<char> buffer((info.size + 32) / 32 * 32, '\0');
        EXPECT_EQ(Archive::Load(loader, binder, path, 0, info.size, buffer.data(), static_cast<int64_t>(buffer.size())),
                  Archive::Result::Ok);
        *sawLoading = StatusOf(loader) == Archive::LoadStatus::Loading;
        Archive::ExecuteServer();
        EXPECT_EQ(StatusOf(loader), Archive::LoadStatus::Complete);
        Archive::DestroyLoader(loader);
        return std::string(buffer.data(), info.size);
    }

    std::string archivePath = temp / "data_03_win.cpk";
};

TEST_F(PackedArchiveTest, LoadsEntriesThroughTheKit) {
    Archive::BinderHandle binder = BindNow(archivePath);
    const struct {
        const char* path;
        const char* expected;
        const char* attribute;
    } cases[] = {
        {"character/sprite/common/CHA_MN_CMN.ems", "sprite package bytes", "CRI_CFATTR:ENC1"},
        {"CHARACTER\\SPRITE\\COMMON\\cha_mn_cmn.EMS", "sprite package bytes", "CRI_CFATTR:ENC1"},
        {"message/title.msg", "title text", ""},
        {"empty.bin", "", ""},
        {"packed.bin", "CRILAYLA-data", "CRI_CFATTR:ENC1"},
        {"message/missing.msg", "<missing>", nullptr},
    };
    for (const auto& c : cases) {
        Archive::EntryInfo info;
        bool found = false;
        ASSERT_EQ(Archive::FindEntry(binder, c.path, &info, &found), Archive::Result::Ok);
        EXPECT_EQ(found, c.attribute != nullptr) << c.path;
        if (found) {
            EXPECT_EQ(info.attribute, c.attribute) << c.path;
            EXPECT_EQ(info.size, std::strlen(c.expected)) << c.path;
        }
        bool sawLoading = false;
        EXPECT_EQ(LoadEntry(binder, c.path, &sawLoading), c.expected) << c.path;
        EXPECT_EQ(sawLoading, found) << c.path;
    }
}

TEST_F(PackedArchiveTest, EncipheredEntryArrivesEncipheredWithoutCallback) {
    Archive::BinderHandle binder = BindNow(archivePath);
    Archive::LoaderHandle loader = nullptr;
    ASSERT_EQ(Archive::CreateLoader(&loader), Archive::Result::Ok);
    std::vector<char> buffer(32, '\0');
    ASSERT_EQ(Archive::Load(loader, binder, "character/sprite/common/CHA_MN_CMN.ems", 0, 20, buffer.data(), 32),
              Archive::Result::Ok);
    Archive::ExecuteServer();
    ASSERT_EQ(StatusOf(loader), Archive::LoadStatus::Complete);
    const std::vector<uint8_t> stored(buffer.begin(), buffer.begin() + 20);
    EXPECT_NE(stored, TextBytes("sprite package bytes"));
    EXPECT_EQ(Decipher(TestKey(), stored), TextBytes("sprite package bytes"));
}

TEST_F(PackedArchiveTest, TruncatedOrCorruptPackedArchiveIsRefused) {
    std::ifstream in(archivePath, std::ios::binary);
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t cuts[] = {0, 16, 31, 32, image.size() / 2, image.size() - 1};
    for (size_t cut : cuts) {
        const std::string path = temp / ("cut" + std::to_string(cut) + ".cpk");
        Platform::Archive::TestSupport::WriteBytes(path, {image.begin(), image.begin() + static_cast<ptrdiff_t>(cut)});
        std::vector<uint8_t> analysis(64 * 1024);
        int32_t bindSize = 0;
        EXPECT_EQ(
            Archive::AnalyzeArchive(path.c_str(), analysis.data(), static_cast<int32_t>(analysis.size()), &bindSize),
            Archive::Result::Failed)
            << cut;
    }
    // Every single byte of the header and table flipped in turn: refused or still sound, never a crash.
    const uint32_t tableEnd = 32 + static_cast<uint32_t>(image[12] | image[13] << 8 | image[14] << 16);
    for (uint32_t at = 0; at < tableEnd; ++at) {
        std::vector<uint8_t> spoiled = image;
        spoiled[at] ^= 0xFF;
        Format::FileHeader header;
        std::string error;
        std::vector<Format::IndexEntry> entries;
        if (Format::DecodeHeader(spoiled.data(), spoiled.size(), spoiled.size(), &header, &error) &&
            Format::DecodeTable(header, spoiled.data() + header.tableOffset, header.tableSize, &entries, &error)) {
            for (const auto& entry : entries) {
                EXPECT_LE(entry.offset + entry.size, spoiled.size()) << at;
            }
        }
    }
}

} // namespace
} // namespace Velk::Tools
