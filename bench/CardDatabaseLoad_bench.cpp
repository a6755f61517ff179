// Loading a card database of 20,000 card records (read, checked and relocated in place) against a plain
// read of the same file into a new buffer. The file is written by the database writer into a temporary
// folder, removed at exit. The load benchmark times, in each iteration, one plain read and one load of the
// file one after the other (same buffers, same cache state); its counter "vs_plain_read" is the summed load
// time divided by the summed read time. Goal: at most 2.

#include "game/data/CardDatabase.h"
#include "tools/CardDatabaseWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using Vantor::Velk::CardDatabase;

constexpr int32_t kCardCount = 20000;

struct BenchFile {
    BenchFile() {
        folder = std::filesystem::temp_directory_path() / ("card-db-bench-" + std::to_string(::getpid()));
        path = folder / "QVCardData64_eng.wdb";
        Velk::Tools::CardDatabaseWriter writer;
        for (int32_t i = 0; i < kCardCount; ++i) {
            Velk::Tools::CardDataCard card;
            card.id = 100000 + i;
            card.code = "BT-" + std::to_string(i);
            card.characterName = "Character " + std::to_string(i % 700);
            card.characterCode = "C" + std::to_string(i % 700);
            card.variantCode = "0" + std::to_string(i % 10);
            card.specialMoveName = "Move " + std::to_string(i % 300);
            card.abilityNames[0] = "Ability " + std::to_string(i % 500);
            card.abilityNames[1] = "Ability " + std::to_string((i + 1) % 500);
            card.pictureName = "card" + std::to_string(i) + ".png";
            writer.AddCard(card);
        }
        for (int32_t i = 0; i < 500; ++i) {
            writer.AddAbility("Ability " + std::to_string(i), 1, i, "Display " + std::to_string(i));
        }
        std::string error;
        writer.WriteFile(path, &error);
    }
    ~BenchFile() {
        std::error_code code;
        std::filesystem::remove_all(folder, code);
    }
    std::filesystem::path folder;
    std::filesystem::path path;
};

const BenchFile& File() {
    static BenchFile file;
    return file;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<uint8_t> bytes = ReadAll(File().path);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PlainRead);

void BM_CardDatabaseLoad(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration readTime{};
    Clock::duration loadTime{};
    for (auto _ : state) {
        const auto readStart = Clock::now();
        {
            std::vector<uint8_t> plain = ReadAll(File().path);
            benchmark::DoNotOptimize(plain.data());
        }
        const auto loadStart = Clock::now();
        std::vector<uint8_t> bytes = ReadAll(File().path);
        std::string error;
        if (!CardDatabase::CheckAndRelocateImage(bytes.data(), bytes.size(), &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(bytes.data());
        const auto loadEnd = Clock::now();
        readTime += loadStart - readStart;
        loadTime += loadEnd - loadStart;
    }
    if (readTime.count() > 0) {
        state.counters["vs_plain_read"] =
            std::chrono::duration<double>(loadTime).count() / std::chrono::duration<double>(readTime).count();
    }
}
BENCHMARK(BM_CardDatabaseLoad);

} // namespace
