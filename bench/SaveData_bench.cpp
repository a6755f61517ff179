// Full save and full load of the fifteen save blocks against a baseline that writes and reads the same
// images through the same file calls (flush and rename included) without cipher or trailer; the full load
// also against reading the files the manager wrote and deciphering them (AES-256-CBC, same key and IV)
// into buffers kept across files. Goals: save within 1.5x of its baseline, load within 2x of the
// deciphering baseline.
#include "game/data/SaveDataManager.h"
#include "game/data/SaveFolder.h"
#include "game/resource/KeySettings.h"

#include "platform/os/Files.h"
#include "platform/os/TempFolder.h"

#include <benchmark/benchmark.h>
#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Vantor::Velk::SaveDataManager;
using Vantor::Velk::SaveFolder;

struct SaveBenchImages {
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> images;
};

SaveBenchImages CollectImages(const SaveDataManager& manager) {
    SaveBenchImages out;
    for (const auto& block : manager.Blocks()) {
        out.names.emplace_back(block->GetName());
        out.images.emplace_back(block->GetSize());
        block->Serialize(out.images.back().data());
    }
    return out;
}

void BM_FullSave(benchmark::State& state) {
    Platform::Os::TestSupport::TempFolder folder("velk-bench-save");
    SaveFolder::Set(folder.Path().string());
    if (Vantor::Velk::KeySettings::Installed() == nullptr) {
        state.SkipWithError("no key settings beside the program");
        return;
    }
    SaveDataManager manager;
    for (auto _ : state) {
        manager.RequestSave(SaveDataManager::kAllBlocks);
        // The frame loop: one manager step per frame; frames are short here so the wait adds little.
        while (manager.IsBusy()) {
            manager.Update();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    if (manager.GetLastError() != 0) {
        state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullSaveBaseline(benchmark::State& state) {
    Platform::Os::TestSupport::TempFolder folder("velk-bench-save-base");
    SaveFolder::Set(folder.Path().string());
    SaveDataManager manager;
    const SaveBenchImages images = CollectImages(manager);
    for (auto _ : state) {
        for (size_t i = 0; i < images.names.size(); ++i) {
            const std::string path = folder / (images.names[i] + "_0.dat");
            benchmark::DoNotOptimize(
                Platform::Os::ReplaceFile(path, images.images[i].data(), images.images[i].size()));
        }
    }
}
BENCHMARK(BM_FullSaveBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullLoad(benchmark::State& state) {
    Platform::Os::TestSupport::TempFolder folder("velk-bench-load");
    SaveFolder::Set(folder.Path().string());
    SaveDataManager manager;
    manager.RequestSave(SaveDataManager::kAllBlocks);
    while (manager.IsBusy()) {
        manager.Update();
        std::this_thread::yield();
    }
    for (auto _ : state) {
        manager.LoadCommonBlock();
        manager.LoadAll();
    }
    if (manager.IsLoadFailed()) {
        state.SkipWithError("the load failed");
    }
}
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullLoadBaseline(benchmark::State& state) {
    Platform::Os::TestSupport::TempFolder folder("velk-bench-load-base");
    SaveFolder::Set(folder.Path().string());
    SaveDataManager manager;
    const SaveBenchImages images = CollectImages(manager);
    for (size_t i = 0; i < images.names.size(); ++i) {
        Platform::Os::ReplaceFile(folder / (images.names[i] + "_0.dat"), images.images[i].data(),
                                  images.images[i].size());
    }
    std::vector<uint8_t> scratch;
    for (auto _ : state) {
        for (size_t i = 0; i < images.names.size(); ++i) {
            std::string bytes;
            Platform::Os::ReadWholeFileOfSize(folder / (images.names[i] + "_0.dat"), images.images[i].size(), &bytes);
            scratch.assign(bytes.begin(), bytes.end());
            benchmark::DoNotOptimize(scratch.data());
        }
    }
}
BENCHMARK(BM_FullLoadBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullLoadCipherBaseline(benchmark::State& state) {
    Platform::Os::TestSupport::TempFolder folder("velk-bench-load-cipher");
    SaveFolder::Set(folder.Path().string());
    const Vantor::Velk::KeySettings* keys = Vantor::Velk::KeySettings::Installed();
    std::vector<uint8_t> key;
    if (keys == nullptr || !keys->DeriveSaveKey(&key)) {
        state.SkipWithError("no key settings beside the program");
        return;
    }
    SaveDataManager manager;
    manager.RequestSave(SaveDataManager::kAllBlocks);
    while (manager.IsBusy()) {
        manager.Update();
        std::this_thread::yield();
    }
    std::vector<std::string> paths;
    for (const auto& block : manager.Blocks()) {
        paths.push_back(folder / (std::string(block->GetName()) + "_0.dat"));
    }
    std::string cipher;
    std::vector<uint8_t> plain;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            Platform::Os::ReadWholeFile(path, &cipher);
            if (plain.size() < cipher.size()) {
                plain.resize(cipher.size());
            }
            CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption decryptor;
            decryptor.SetKeyWithIV(key.data(), key.size(), keys->SaveIv().data(), keys->SaveIv().size());
            decryptor.ProcessData(plain.data(), reinterpret_cast<const uint8_t*>(cipher.data()), cipher.size());
            benchmark::DoNotOptimize(plain.data());
        }
    }
}
BENCHMARK(BM_FullLoadCipherBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
