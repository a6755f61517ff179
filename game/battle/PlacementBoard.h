#pragma once
// The placement board: the card panel's role during ability cinematics. Every card of side 0 shows as
// a piece on a 750 x 460 rectangle of the screen (top-left 260, 100); the player drags pieces with the
// pointer into zones, the cinematic reads which zone each piece is in, arranges the pieces of a zone
// in slots and writes the result into each unit's own normalised position (ownX, ownY). The piece
// classes of the cinematics derive from PlacementPiece and register by type (1..12). Main thread only.

#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class PlacementBoard;
struct BattleUnit;

// A layout animation the piece asked for: its sheet, layout file, scene and value (-1 none).
struct PlacementAnimRequest {
    int32_t sheet = -1;
    int32_t file = -1;
    int32_t scene = -1;
    int32_t value = -1;
};

class PlacementPiece {
public:
    static constexpr int32_t kStateUnbound = 0;
    static constexpr int32_t kStateReady = 1;
    static constexpr int32_t kStateExhausted = 2;

    PlacementPiece();
    virtual ~PlacementPiece();
    PlacementPiece(const PlacementPiece&) = delete;
    PlacementPiece& operator=(const PlacementPiece&) = delete;

    // Frees the piece's animations when bound and resets its fields.
    virtual void Release();
    virtual void SetPosition(const std::array<float, 4>& newPosition);
    virtual void SetVisible(int32_t newVisible);
    virtual bool IsSelectable() { return true; }
    // The class-specific operation; the base keeps the argument as the piece type.
    virtual void SetClassValue(int32_t value) { type = value; }

    // Binds the piece to a unit (ignored when bound or for null): the state from the unit's stamina
    // and character state, the card face or state animation, and the battle-type mark.
    void Bind(PlacementBoard* owner, BattleUnit* newUnit, int32_t newIndex, int32_t layer);
    // Releases the holder's former animation; with a scene the holder receives a new one and the piece
    // re-applies its position and layer.
    void AttachAnimation(LayoutAnimHandle* holder, int32_t scene, int32_t sheet, int32_t file);
    // The zone from the unit's position; true when it changed. False when unbound or fixed.
    bool UpdateZone();
    // Writes the piece's position into the unit's own position and moves the board's highlight.
    void StoreUnitPosition();
    // Zone below 0 empties the allowed zones, else removes the zone.
    void RemoveAllowedZone(int32_t zone);
    bool IsBound() const { return unit != nullptr; }
    void ReleaseThirdAnimation() { LayoutAnim::Release(&thirdAnim); }

    PlacementBoard* board = nullptr;
    BattleUnit* unit = nullptr;
    int32_t index = -1;
    int32_t state = kStateUnbound;
    int32_t type = 0;
    int32_t zone = -1;
    int32_t prevZone = -1;
    int32_t manual = 0;
    std::vector<int32_t> allowedZones;
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> unitPosition{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> anchorOffset{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t visible = 0;
    int32_t drawLayer = -1;
    LayoutAnimHandle mainAnim = 0;
    LayoutAnimHandle markAnim = 0;
    LayoutAnimHandle thirdAnim = 0;
    LayoutAnimHandle* attachedHolder = nullptr;
    int32_t fixed = 0;
    // What the main and the mark animation show.
    PlacementAnimRequest mainRequest;
    PlacementAnimRequest markRequest;
};

// A piece class of the cinematics by type (1..12); null unregisters.
using PlacementPieceFactory = std::unique_ptr<PlacementPiece> (*)();
void RegisterPlacementPieceClass(int32_t type, PlacementPieceFactory factory);

// The selected piece (0..9) shared by the boards; -1 none.
int32_t GetSelectedPlacementPiece();
void SetSelectedPlacementPiece(int32_t index);

class PlacementBoard {
public:
    static constexpr int32_t kPieceCount = 10;
    static constexpr float kWidth = 750.0f;
    static constexpr float kHeight = 460.0f;
    static constexpr float kOriginX = 260.0f;
    static constexpr float kOriginY = 100.0f;
    static constexpr float kGrabX = 40.0f;
    static constexpr float kGrabY = 90.0f;

    struct Zone {
        float centreX = 0.0f;
        float centreY = 0.0f;
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        int32_t capacity = 1;
    };

    PlacementBoard();
    ~PlacementBoard();
    PlacementBoard(const PlacementBoard&) = delete;
    PlacementBoard& operator=(const PlacementBoard&) = delete;

    // Reset; a new type replaces the ten pieces by pieces of its class (empty slots for a type without
    // one). Both counts become 0.
    void SetType(int32_t newType);
    void Reset();
    // Binds team 0's units (slots 0..8) and counts bound and ready pieces; optionally makes the
    // highlight (layout file 68, scene 0).
    void BindTeam(bool makeHighlight);
    void SetPiecesVisible(int32_t newVisible);
    void UpdateZones();
    // The first allowed zone (1-based) holding the piece's unit position; 0 none.
    int32_t FindZone(const PlacementPiece& piece) const;
    // One frame of dragging (only: the unit whose piece may be picked, null any); true while a piece is
    // dragged.
    bool UpdateDrag(BattleUnit* only);
    // Dragging that moves only the selected unit's own position, clamped to the board.
    void UpdateDragClamped();
    // The bound pieces of zone 1 by the units' layout x.
    void CollectZoneOne(std::vector<PlacementPiece*>* out) const;
    // Places the pieces of a zone in its slots (nothing when they outnumber its capacity or for a zone
    // outside 1..count); with writeBack their units take the positions.
    void ArrangeZone(int32_t zoneNumber, bool writeBack);
    void ClearFixed();
    void ReleaseThirdAnimations();
    // Moves the highlight to the selected piece (nothing without one).
    void MoveHighlight();

    PlacementPiece* GetPiece(int32_t i) const {
        return i >= 0 && i < kPieceCount ? pieces[static_cast<size_t>(i)].get() : nullptr;
    }

    std::array<float, 2> scale{kWidth, kHeight};
    std::array<float, 2> origin{kOriginX, kOriginY};
    int32_t selected = -1;
    std::array<float, 2> grabOffset{};
    int32_t type = 0;
    std::array<std::unique_ptr<PlacementPiece>, kPieceCount> pieces;
    int32_t boundCount = 0;
    int32_t readyCount = 0;
    std::vector<Zone> zones;
    int32_t drawLayer = -1;
    LayoutAnimHandle highlight = 0;

private:
    // The pointer's press: the first eligible piece within reach becomes the selection.
    void TrySelect(BattleUnit* only, bool boundOnly, float px, float py);
    std::vector<PlacementPiece*> PiecesOfZone(int32_t zoneNumber) const;
};

} // namespace Vantor::Velk
