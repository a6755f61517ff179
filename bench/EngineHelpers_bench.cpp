// Digest of a block of pieces read in place against copying the pieces together and digesting
// one piece: the in-place walk should cost no more than 1.1 times the copy-and-digest path.

#include "engine/core/Digest.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kPieceCount = 64;
constexpr size_t kPieceBytes = 1024; // 64 pieces of 1 KiB: 64 KiB

struct DigestBenchPieces {
    std::vector<std::vector<uint8_t>> storage;
    std::vector<Vantor::DigestPiece> pieces;

    DigestBenchPieces() {
        storage.resize(kPieceCount);
        for (int32_t i = 0; i < kPieceCount; ++i) {
            storage[static_cast<size_t>(i)].resize(kPieceBytes);
            for (size_t k = 0; k < kPieceBytes; ++k) {
                storage[static_cast<size_t>(i)][k] = static_cast<uint8_t>(i * 31 + k);
            }
            pieces.push_back(Vantor::DigestPiece{storage[static_cast<size_t>(i)].data(), kPieceBytes});
        }
    }
};

void BM_Md5OfPiecesInPlace(benchmark::State& state) {
    const DigestBenchPieces input;
    uint8_t digest[16];
    for (auto _ : state) {
        Vantor::Md5OfPieces(input.pieces.data(), kPieceCount, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPieceCount * static_cast<int64_t>(kPieceBytes));
}
BENCHMARK(BM_Md5OfPiecesInPlace);

void BM_Md5OfPiecesCopiedTogether(benchmark::State& state) {
    const DigestBenchPieces input;
    std::vector<uint8_t> joined(kPieceCount * kPieceBytes);
    uint8_t digest[16];
    for (auto _ : state) {
        size_t at = 0;
        for (const Vantor::DigestPiece& piece : input.pieces) {
            std::memcpy(joined.data() + at, piece.data, piece.length);
            at += piece.length;
        }
        const Vantor::DigestPiece one{joined.data(), joined.size()};
        Vantor::Md5OfPieces(&one, 1, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPieceCount * static_cast<int64_t>(kPieceBytes));
}
BENCHMARK(BM_Md5OfPiecesCopiedTogether);

} // namespace
