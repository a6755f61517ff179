#pragma once
// The energy plate of one team, its values: the team's hero energy (a figure that counts to its
// target in 13-frame steps), the gauge towards the next stock (one full gauge per 3000 points) and the
// energy stocks (0 to 10 lamps; special-move costs compare against targetStocks). Abilities change it
// by (channel, value, layer): add 8 stocks counting a loss, 9 stocks without counting; flag 10 blocks
// losses (battle or round layer), flag 12 blocks gains (battle layer). The team feeds its power every
// frame through SetPoints and reads it back with GetPoints. Everything shown is a layout animation of
// layout file 12 of the battle sheet (55 for the flashes): plate, gauge, five figure digits, the extra
// plate, ten lamps with their bases, the gain and loss flashes and the collectible-ball gauge. Update
// runs inside the team's job: its anim writes take the pool's lock; a scrambled figure is drawn only
// by the main-thread calls.

#include "game/battle/StatTarget.h"
#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantor::Velk {

// The team's values the plate reads (owned by the team; the plate keeps a pointer).
struct EnergyTeamPoints {
    int32_t carried = 0;   // points carried over; the cap applies above them
    int32_t extra = 0;     // points added by GetPoints
    int32_t noGain = 0;    // non-zero: new points give no stocks
    int32_t gainLimit = 0; // above 0: at most this many stocks per gain
};

class EnergyPlate : public StatTarget {
public:
    static constexpr int32_t kMaxStocks = 10;
    static constexpr int32_t kPointsPerStock = 3000;
    static constexpr int32_t kCountFrames = 13;
    static constexpr int32_t kFigureLimit = 99999;
    static constexpr uint32_t kCommitted = 0x1;
    static constexpr int32_t kFlashFrames = 30;
    static constexpr int32_t kLayoutFile = 12;
    static constexpr int32_t kFlashLayoutFile = 55;
    static constexpr int32_t kDigitCount = 5;
    static constexpr float kMaskGlyph = 10.0f;

    // Figure modes.
    static constexpr int32_t kFigureValue = 0;
    static constexpr int32_t kFigureZero = 1;
    static constexpr int32_t kFigureRandom = 2;
    static constexpr int32_t kFigureMasked = 3;

    // A plate of side 0 or 1 reading the team's values (null: all 0). Committed, state -1.
    EnergyPlate() = default;
    // Builds the anims (hidden) when a layout manager exists.
    explicit EnergyPlate(int32_t side, const EnergyTeamPoints* team = nullptr);
    ~EnergyPlate() override;
    EnergyPlate(const EnergyPlate&) = delete;
    EnergyPlate& operator=(const EnergyPlate&) = delete;

    void AddInt(int32_t channel, int32_t value, StatLayer layer) override;
    void SetFlag(int32_t channel, bool on, StatLayer layer) override;

    // Starts the intro (state 0).
    void Setup();
    // Per frame: state 0 moves to running (figure mode 1, one count step); while running the count,
    // gauge and lamp steps; the flash timer in every state.
    void Update();
    // The per-frame feed of the team's power: the new target (capped above the carried points by
    // pointCap), the count step (target - counted) / 13 and, unless animate is 0, the gauge target and
    // the stocks gained since the last commit. Nothing but the target while committed unless force.
    void SetPoints(int32_t points, int32_t force, int32_t animate);
    // Adds points (forced) and commits.
    void GainPoints(int32_t points, int32_t animate);
    // 1 commits as GainPoints does; any other value clears the committed bit.
    void SetCommitted(int32_t commit);
    // carried + min(pointCap, bonusPoints + countedPoints + extra - carried) (the minimum only with a
    // cap); with clamp held within 0..99999.
    int32_t GetPoints(bool clamp) const;
    // Adds (a negative count removes) stocks one lamp at a time while lamps remain; a loss is refused
    // while a no-loss flag is set and a gain while noGain is set. With countLoss a loss adds to
    // lostStocks. targetStocks and baseStocks move as the lamps did.
    void AddStocks(int32_t count, int32_t countLoss);
    // Spends n stocks: targetStocks = baseStocks = shownStocks = max(shownStocks - n, 0).
    void SpendStocks(int32_t n);
    // Shows n lamps as a special-move cost; ClearPreview takes the preview back.
    void PreviewCost(int32_t n);
    void ClearPreview();
    // The lit lamps become targetStocks at once (both held within 0..10).
    void SyncLamps();
    void SetVisible(int32_t on);
    // The collectible gauge: 1 intro (shows value), 2 idle, 3 count, 4 close, 5 finale.
    void PlayCollectibleGauge(int32_t kind, int32_t value);
    // Releases the anim and creates the scene of layout file 12 in its place with the old position
    // offset; held hidden at frame 0 when visible is 0 (or a simple tutorial plate's lamp scene).
    void RecreateEnergyAnim(LayoutAnimHandle& handle, int32_t scene, int32_t visible);

    // The value the figure shows in its mode (random digits from the battle context's generator:
    // main thread only); -1 for the masked figure.
    int32_t ComputeFigure() const;

    int32_t side = 0;
    // -1 built, 0 intro running, 1 running.
    int32_t state = -1;
    uint32_t flags = kCommitted;
    int32_t countedPoints = 0;
    int32_t targetPoints = 0;
    int32_t countStep = 0;
    // Points towards the next stock at the last commit (0..2999).
    int32_t remainder = 0;
    float gaugeValue = 0.0f;
    float gaugeTarget = 0.0f;
    float gaugeStep = 0.0f;
    int32_t shownStocks = 0;
    int32_t targetStocks = 0;
    int32_t baseStocks = 0;
    int32_t previewCount = 0;
    int32_t visible = 0;
    int32_t noLossBattle = 0;
    int32_t noGain = 0;
    int32_t noLossRound = 0;
    int32_t lostStocks = 0;
    int32_t bankedPoints = 0;
    int32_t flashLeft = 0;
    // -1 none; at most this much above the carried points (the team writes it every frame).
    int32_t pointCap = -1;
    // Added by GetPoints (the team writes it every frame).
    int32_t bonusPoints = 0;
    int32_t figureMode = kFigureValue;
    // The value the figure shows after the last count step.
    int32_t shownFigure = 0;
    // The gauge frame (gauge value mod 100) after the last gauge step.
    int32_t gaugeFrame = 0;
    // The lamp whose animation the lamp step waits for, -1 none.
    int32_t animatingLamp = -1;
    // 0 none, 1 intro, 2 idle, 3 count, 4 close, 5 finale.
    int32_t collectibleState = 0;
    int32_t collectibleShown = 0;
    int32_t collectiblePending = 0;

    LayoutAnimHandle plate = 0;
    LayoutAnimHandle gauge = 0;
    // 1s to 10000s.
    std::array<LayoutAnimHandle, kDigitCount> digits{};
    LayoutAnimHandle extra = 0;
    std::array<LayoutAnimHandle, kMaxStocks> lampBases{};
    std::array<LayoutAnimHandle, kMaxStocks> lamps{};
    LayoutAnimHandle gainFlash = 0;
    LayoutAnimHandle lossFlash = 0;
    LayoutAnimHandle collectibleGauge = 0;
    LayoutAnimHandle collectibleNumber = 0;

private:
    void CountStep();
    void GaugeStep();
    void LampStep();
    void CollectibleStep();
    // Shows a value on the digits (-1: the mask glyphs) and keeps it in shownFigure.
    void ShowFigure(int32_t value);
    // Re-creates lamp `index` as the named lamp scene (+ side).
    void SetLamp(int32_t index, const char* sceneName);
    void PlayCollectibleRange(float start, float end, bool keep);
    void PlaySideSound(int32_t sheet, int32_t cue) const;

    const EnergyTeamPoints* m_team = nullptr;
};

// The team's owner of its energy plate; answers 0 points without a plate.
class EnergyPlateHolder {
public:
    EnergyPlateHolder() = default;
    explicit EnergyPlateHolder(std::unique_ptr<EnergyPlate> plate) : m_plate(std::move(plate)) {}
    virtual ~EnergyPlateHolder() = default;
    EnergyPlateHolder(const EnergyPlateHolder&) = delete;
    EnergyPlateHolder& operator=(const EnergyPlateHolder&) = delete;

    EnergyPlate* Get() const { return m_plate.get(); }
    int32_t GetPoints(bool clamp) const { return m_plate ? m_plate->GetPoints(clamp) : 0; }
    // The collectible gauge counts to value (switching at frame 120), closes, or plays its finale.
    void CountCollectible(int32_t value);
    void CloseCollectibleGauge();
    void PlayCollectibleFinale();

private:
    std::unique_ptr<EnergyPlate> m_plate;
};

} // namespace Vantor::Velk
