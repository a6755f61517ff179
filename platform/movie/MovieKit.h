#pragma once
// The movie kit: a player that reads a movie file through the file-system kit (a binder and a path
// relative to it, or no binder and a path of the operating system), decodes its header, is prepared,
// started and stopped, and hands out frames that fall due by the clock, copied into three planes
// (Y, U, V) the caller provides. Nothing is decoded and nothing is heard.
//
// Movie file format (little-endian; tools/MovieFileWriter.h writes it):
//   header (28 bytes): magic "VMOV", header size (28), width, height, frame rate (frames per
//   second), frame count, pattern flag;
//   then, with the pattern flag 0, frame count I420 frames of width x height Y bytes followed by
//   (width / 2) x (height / 2) U bytes and as many V bytes; with the flag 1 nothing follows and
//   frame n is generated: every Y byte is n (mod 256), U and V bytes 128.
//
// Statuses: 0 stopped, 2 header decoded, 4 ready, 5 playing, 6 play end, 7 error. Header decoding,
// preparation, start and stop take effect in the next ExecuteServer; frame n falls due at the
// start time plus n / frame rate (clock of platform/os); after the last frame has been released the
// next server step ends the play (6). A file that cannot be read or a bad header gives 7.
//
// Every function may be called from any thread (one lock).

#include "platform/archive/FileSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Movie {

enum class Status : int32_t { Stop = 0, Dechead = 2, Ready = 4, Playing = 5, PlayEnd = 6, Error = 7 };

struct Player;
using PlayerHandle = Player*;

using AllocateFunction = void* (*)(void* context, uint32_t size);
using FreeFunction = void (*)(void* context, void* memory);

struct MovieInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameRate = 0;
    uint32_t frameCount = 0;
};

struct FrameInfo {
    uint32_t frameNumber = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// One caller plane: the mapped memory, its byte size (pitch x height) and its pitch.
struct PlaneBuffer {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t pitch = 0;
};

constexpr uint32_t kMovieMagic = 0x564F4D56; // "VMOV"
constexpr uint32_t kMovieHeaderSize = 28;
constexpr uint32_t kMaxMovieSide = 8192;

void SetUserAllocator(AllocateFunction allocate, FreeFunction free, void* context);
bool Initialize();
void Finalize();
bool IsInitialized();

PlayerHandle CreatePlayer();
void DestroyPlayer(PlayerHandle player);
void SetSetting(PlayerHandle player, int32_t value);
void SetVolume(PlayerHandle player, float volume);
void SetFile(PlayerHandle player, Archive::BinderHandle binder, const char* path);
void DecodeHeader(PlayerHandle player);
void Prepare(PlayerHandle player);
void Start(PlayerHandle player);
void Stop(PlayerHandle player);
Status GetStatus(PlayerHandle player);
// False before the header is decoded.
bool GetMovieInfo(PlayerHandle player, MovieInfo* out);
// The next frame while playing and frames remain.
bool GetNextFrame(PlayerHandle player, FrameInfo* out);
bool IsFrameOnTime(PlayerHandle player, const FrameInfo& frame);
// Copies the frame into the planes (rows of the plane's width at its pitch): false when a plane is
// too small or the copy fails.
bool CopyFrameToYuv(PlayerHandle player, const FrameInfo& frame, const PlaneBuffer& y, const PlaneBuffer& u,
                    const PlaneBuffer& v);
// The frame is done with; the next one is offered.
void ReleaseFrame(PlayerHandle player, const FrameInfo& frame);
void ExecuteServer();
void SyncMasterTimer();

namespace Harness {

// Destroys every player and finalises the kit.
void Reset();
// Every status change of every player, in order.
std::vector<Status> StatusLog();
float LastVolume();
int32_t LastSetting();
bool HasAllocator();
uint64_t ServerSteps();
uint64_t TimerSyncs();
// Copies fail while set.
void SetCopyFails(bool fail);

} // namespace Harness

} // namespace Platform::Movie
