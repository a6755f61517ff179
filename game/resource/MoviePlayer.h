#pragma once
// The movie player: one full-screen movie at a time through the movie kit (platform/movie), each
// due frame copied straight into mapped planar YUV textures (two sets used alternately) and drawn
// fitted to the screen. One instance, made by the game root, which calls Tick every game step;
// screens Initialize, Start (or StartAndPlay), clear hold to begin, set the step and upload requests
// every frame, draw, and Shutdown afterwards. Main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace Platform::Movie {
struct Player;
struct MovieInfo;
} // namespace Platform::Movie

namespace Vantor {
class GpuTexture;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

// The Y, U and V textures of one frame (one 8-bit channel each, dynamic).
struct MoviePlaneSet {
    std::array<GpuTexture*, 3> planes{}; // owned references; null when absent
};

// Creates the three textures (Y of the video's size, U and V of half of each side); false (the set
// released) when one cannot be made.
bool CreateMoviePlanes(MoviePlaneSet& set, const Platform::Movie::MovieInfo& info);
// Fills Y with 16 and U, V with 128 (black); a plane that cannot be mapped is skipped.
void ClearMoviePlanes(MoviePlaneSet& set);
void ReleaseMoviePlanes(MoviePlaneSet& set);

class MoviePlayer {
public:
    enum State : int32_t { kIdle = 0, kStartRequested = 1, kHeaderRequested = 2, kPrepared = 3, kPlaying = 4 };
    static constexpr size_t kPathCapacity = 256;
    // Server steps Shutdown waits at most for the kit to stop.
    static constexpr int32_t kShutdownSteps = 300;

    MoviePlayer();
    // Shuts the kit down.
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    static MoviePlayer* GetInstance();

    // 0 when initialised (or already so): the kit, its player (setting 3, the music volume) and the
    // sampler.
    int32_t Initialize();
    // Starts a movie with hold set (prepared, then waiting for hold to clear); ignored while running.
    // A path of 256 bytes or more sets error and does not run.
    void Start(const std::string& path);
    // The same with hold clear: playback begins as soon as the movie is ready.
    void StartAndPlay(const std::string& path);
    void Stop();
    // Stop, and in every case releases both plane sets and clears both requests.
    void Abort();
    // Stops, waits for the kit (bounded), destroys the player, finalises the kit, releases textures
    // and sampler.
    void Shutdown();
    // Game-root step: carries out the step and upload requests.
    void Tick();
    // One step of the state machine.
    void Update();
    // Copies the next due frame into the other plane set.
    void UploadFrame();
    // Draws the current frame fitted to the screen.
    void Draw(Kestra::EmDrawContext& context);

    // The target rectangle {left, top, right, bottom} for an aspect mode, pixel size W x H and content
    // size Wc x Hc.
    static void TargetRect(int32_t aspectMode, float width, float height, float contentWidth, float contentHeight,
                           float out[4]);

    const MoviePlaneSet& GetPlaneSet(int32_t index) const { return m_sets[index & 1]; }
    int32_t GetCurrentSet() const { return m_currentSet; }
    int32_t GetState() const { return m_state; }
    const char* GetPath() const { return m_path.data(); }
    uint32_t GetSampler() const { return m_sampler; }

    // Read and written by callers.
    int32_t initialised = 0;
    int32_t error = 0;
    int32_t running = 0;
    int32_t hold = 0;
    int32_t kitStatus = 0;
    int32_t stepRequest = 0;
    int32_t uploadRequest = 0;

private:
    void StartMovie(const std::string& path, int32_t holdValue);
    void StopKit();

    Platform::Movie::Player* m_player = nullptr;
    std::array<MoviePlaneSet, 2> m_sets{};
    int32_t m_currentSet = 0;
    std::array<char, kPathCapacity> m_path{};
    int32_t m_state = kIdle;
    uint32_t m_sampler = 0xFFFFFFFFu;
};

} // namespace Vantor::Velk
