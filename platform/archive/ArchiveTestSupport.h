#pragma once
// Shared by the tests of this folder: temporary folders, a hand-built archive image, and a fixture
// that brings the kit up in manual-server mode and down again.

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "platform/os/ByteWriter.h"
#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Platform::Archive::TestSupport {

// A folder below the system's temporary folder, removed with everything in it on destruction.
class TempFolder : public Platform::Os::TestSupport::TempFolder {
public:
    TempFolder() : Platform::Os::TestSupport::TempFolder("velk-archive") {}
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

using Platform::Os::ByteWriter;

// A two-entry archive, field by field:
//   "sprite/Title.ems" (16 bytes of path), attribute "CRI_CFATTR:ENC1", data "HELLO WORLD" (11)
//   "text/a.msg", no attribute, data "abc" (3)
// Header 0..31, records 32..95, strings 96..136 (16 + 15 + 10), data at 160 and 192, end 224.
inline std::vector<uint8_t> GoldenArchive() {
    return ByteWriter()
        // header
        .Text("VARC") // magic
        .U16(1)       // version
        .U16(32)      // header size
        .U32(2)       // entry count
        .U32(64 + 41) // table size: two records and the string area
        .U64(32)      // table offset
        .U64(224)     // archive size
        // record 0
        .U64(160) // data offset
        .U32(11)  // data size
        .U32(0)   // path offset
        .U32(16)  // attribute offset
        .U16(16)  // path length
        .U16(15)  // attribute length
        .U64(0)   // reserved
        // record 1
        .U64(192)
        .U32(3)
        .U32(31) // path offset
        .U32(41) // attribute offset (empty)
        .U16(10)
        .U16(0)
        .U64(0)
        // string area
        .Text("sprite/Title.ems")
        .Text("CRI_CFATTR:ENC1")
        .Text("text/a.msg")
        .ZerosTo(160)
        .Text("HELLO WORLD")
        .ZerosTo(192)
        .Text("abc")
        .ZerosTo(224)
        .Bytes();
}

// Puts a 32-bit or 16-bit little-endian value into an image (for corrupting one field).
inline void Poke32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes->data() + offset, &value, sizeof(value));
}
inline void Poke16(std::vector<uint8_t>* bytes, size_t offset, uint16_t value) {
    std::memcpy(bytes->data() + offset, &value, sizeof(value));
}
inline void Poke64(std::vector<uint8_t>* bytes, size_t offset, uint64_t value) {
    std::memcpy(bytes->data() + offset, &value, sizeof(value));
}

// Errors the kit reported through the error callback during a test.
struct ErrorSink {
    std::vector<std::pair<ErrorId, std::string>> errors;
    static void Receive(void* userData, ErrorId id, const char* detail) {
        static_cast<ErrorSink*>(userData)->errors.emplace_back(id, detail);
    }
    bool Has(ErrorId id) const {
        for (const auto& error : errors) {
            if (error.first == id) {
                return true;
            }
        }
        return false;
    }
};

// Brings the kit up in manual-server mode with a small configuration, and down after the test.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Harness::Reset());
        Harness::SetManualServer(true);
        SetErrorCallback(&ErrorSink::Receive, &sink);
        Initialize(config);
    }
    void TearDown() override {
        if (Harness::IsInitialized()) {
            EXPECT_EQ(FinalizeLibrary(), Result::Ok);
        }
        SetErrorCallback(nullptr, nullptr);
        Harness::Reset();
    }
    void Initialize(const LibraryConfig& wanted) {
        int32_t size = 0;
        ASSERT_EQ(CalculateLibraryWorkSize(wanted, &size), Result::Ok);
        work.assign(static_cast<size_t>(size), 0);
        ASSERT_EQ(InitializeLibrary(wanted, work.data(), size), Result::Ok);
    }

    // Analyses and binds an archive to a new binder; the bind is left to the server.
    BindId StartArchiveBind(const std::string& path, BinderHandle* binder) {
        EXPECT_EQ(CreateBinder(binder), Result::Ok);
        int32_t analysisSize = 0;
        EXPECT_EQ(CalculateAnalysisWorkSize(path.c_str(), &analysisSize), Result::Ok);
        std::vector<uint8_t> analysisWork(static_cast<size_t>(analysisSize));
        int32_t bindSize = 0;
        EXPECT_EQ(AnalyzeArchive(path.c_str(), analysisWork.data(), analysisSize, &bindSize), Result::Ok);
        bindWork.emplace_back(static_cast<size_t>(bindSize));
        BindId id = kNoBind;
        EXPECT_EQ(BindArchive(*binder, path.c_str(), bindWork.back().data(), bindSize, &id), Result::Ok);
        return id;
    }

    // Binds and runs the server once: the bind is then complete.
    BinderHandle BindNow(const std::string& path) {
        BinderHandle binder = nullptr;
        const BindId id = StartArchiveBind(path, &binder);
        ExecuteServer();
        BindStatus status = BindStatus::None;
        EXPECT_EQ(GetBindStatus(id, &status), Result::Ok);
        EXPECT_EQ(status, BindStatus::Complete);
        return binder;
    }

    static LoadStatus StatusOf(LoaderHandle loader) {
        LoadStatus status = LoadStatus::Stopped;
        GetLoadStatus(loader, &status);
        return status;
    }

    LibraryConfig config = [] {
        LibraryConfig c;
        c.numBinders = 4;
        c.numLoaders = 3;
        c.maxBinds = 6;
        return c;
    }();
    std::vector<uint8_t> work;
    std::vector<std::vector<uint8_t>> bindWork;
    ErrorSink sink;
    TempFolder temp;
};

} // namespace Platform::Archive::TestSupport
