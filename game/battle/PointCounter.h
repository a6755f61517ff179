#pragma once
// The two point counters of a team (gauge A: the conquest points, gauge B: the supreme-king points)
// and their displays, their values: a counter counts the points it was given (a level-less counter
// only their total, otherwise levels 1-3 at 0, 2 and 5 points); a display shows the last gain (summed
// while its gain animation still runs) and runs a 150-frame level-up presentation. Their drawing is the
// HUD's. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class PointCounter {
public:
    static constexpr int32_t kKinds = 8;
    static constexpr int32_t kTopLevel = 3;

    explicit PointCounter(int32_t counterTeam = 0) : team(counterTeam) {}
    virtual ~PointCounter() = default;

    // Adds a gain of a point kind (0-7; another kind adds to the total only) and, unless level-less,
    // sets the level and the progress above the level's threshold (3 at the top level).
    void AddPoints(int32_t gain, int32_t kind);

    int32_t team = 0;
    // 1: level and progress stay as they are.
    int32_t levelLess = 0;
    // The gauge takes points only while enabled.
    int32_t enabled = 0;
    int32_t lastGain = 0;
    int32_t total = 0;
    int32_t level = 1;
    int32_t progress = 0;
    std::array<int32_t, kKinds> kindSums{};
    // Set when the top level's bonus was used.
    int32_t spent = 0;
};

class PointDisplay {
public:
    // The frames the gain animation plays, and the frames of the level-up presentation.
    static constexpr int32_t kGainFrames = 30;
    static constexpr int32_t kLevelUpEnd = 150;

    explicit PointDisplay(int32_t displayTeam = 0) : team(displayTeam) {}
    virtual ~PointDisplay() = default;

    // Loads the display's resources for its kind (counted; the sheets are the HUD's).
    void Refresh() { ++refreshes; }
    // Shows a gain: the shown gain restarts, or grows while the gain animation still runs; a new level
    // above the shown one starts the level-up presentation.
    void ShowPoints(int32_t gain, int32_t newLevel, int32_t icons, int32_t kind, int32_t relative);
    // Per frame: the gain animation and the level-up presentation advance.
    void Update();
    bool IsGainAnimationAlive() const { return gainFrames > 0; }

    int32_t team = 0;
    // 1 the conquest points, 0 the supreme-king points.
    int32_t displayKind = 0;
    int32_t shownGain = 0;
    int32_t busy = 0;
    int32_t level = 1;
    int32_t iconCount = 0;
    int32_t relativePlacement = 0;
    int32_t soundKind = 0;
    // -1 idle, else the level-up presentation's frame.
    int32_t timer = -1;
    // Frames the gain animation still plays.
    int32_t gainFrames = 0;
    int32_t refreshes = 0;
    int32_t updates = 0;
};

} // namespace Vantor::Velk
