#include "game/battle/PlacementBoard.h"

#include "engine/core/input/PointerState.h"
#include "game/battle/BattleInputServices.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleTeam.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr int32_t kPieceClassCount = 12;
constexpr int32_t kPlacementSheet = 0;
constexpr int32_t kCardFaceSheet = 3;
constexpr int32_t kCardFaceScene = 21;
constexpr int32_t kStateFile = 24;
constexpr int32_t kStateScene = 62;
constexpr int32_t kMarkScene = 67;
constexpr int32_t kHighlightFile = 68;

std::array<PlacementPieceFactory, kPieceClassCount + 1> g_pieceClasses{};
int32_t g_selectedPiece = -1;

LayoutAnimHandle MakeAnim(const PlacementAnimRequest& request) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    const LayoutAnimHandle handle = manager != nullptr ? manager->Create(0, request.sheet, request.file, request.scene) : 0;
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle); record != nullptr && request.value >= 0) {
        record->auxValue = static_cast<float>(request.value);
        record->flags |= LayoutAnimFlag::AuxValue;
    }
    return handle;
}

void MoveAnim(LayoutAnimHandle handle, float x, float y) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->offset[0] = x;
        record->offset[1] = y;
        record->flags |= LayoutAnimFlag::Offset;
    }
}

// The unit's normalised screen position.
std::array<float, 2> UnitPoint(const BattleUnit& unit) {
    return {unit.GetScreenX(unit.slotIndex), unit.GetScreenY(unit.slotIndex)};
}

void StoreOwnPosition(BattleUnit& unit, float x, float y) {
    unit.ownX = (x - PlacementBoard::kOriginX) / PlacementBoard::kWidth;
    unit.ownY = (y - PlacementBoard::kOriginY) / PlacementBoard::kHeight;
}

} // namespace

void RegisterPlacementPieceClass(int32_t type, PlacementPieceFactory factory) {
    if (type >= 1 && type <= kPieceClassCount) {
        g_pieceClasses[static_cast<size_t>(type)] = factory;
    }
}

int32_t GetSelectedPlacementPiece() {
    return g_selectedPiece;
}

void SetSelectedPlacementPiece(int32_t index) {
    g_selectedPiece = index;
}

// --- PlacementPiece ----------------------------------------------------------------------------------

PlacementPiece::PlacementPiece() {
    allowedZones.reserve(16);
}

PlacementPiece::~PlacementPiece() {
    Release();
}

void PlacementPiece::Release() {
    if (unit != nullptr) {
        LayoutAnim::Release(&mainAnim);
        LayoutAnim::Release(&markAnim);
        LayoutAnim::Release(&thirdAnim);
        if (attachedHolder != nullptr) {
            LayoutAnim::Release(attachedHolder);
        }
    }
    board = nullptr;
    unit = nullptr;
    index = -1;
    state = kStateUnbound;
    zone = -1;
    prevZone = -1;
    manual = 0;
    allowedZones.clear();
    position = {0.0f, 0.0f, 0.0f, 1.0f};
    anchorOffset = {0.0f, 0.0f, 0.0f, 1.0f};
    drawLayer = -1;
    attachedHolder = nullptr;
    fixed = 0;
    mainRequest = {};
    markRequest = {};
}

void PlacementPiece::SetPosition(const std::array<float, 4>& newPosition) {
    position = newPosition;
    const float x = position[0] + anchorOffset[0];
    const float y = position[1] + anchorOffset[1];
    for (LayoutAnimHandle handle : {mainAnim, markAnim, thirdAnim}) {
        MoveAnim(handle, x, y);
    }
    if (attachedHolder != nullptr) {
        MoveAnim(*attachedHolder, x, y);
    }
}

void PlacementPiece::SetVisible(int32_t newVisible) {
    visible = newVisible;
    for (LayoutAnimHandle handle : {mainAnim, markAnim}) {
        LayoutAnim::SetVisible(handle, newVisible != 0);
    }
}

void PlacementPiece::Bind(PlacementBoard* owner, BattleUnit* newUnit, int32_t newIndex, int32_t layer) {
    if (unit != nullptr || newUnit == nullptr) {
        return;
    }
    board = owner;
    unit = newUnit;
    index = newIndex;
    drawLayer = layer;
    visible = 1;
    if (unit->stamina.stamina > 0) {
        switch (unit->chara.specialKind) {
        case 3: state = 5; break;
        case 16: state = 3; break;
        case 17: state = 4; break;
        case 18: state = 6; break;
        default: state = kStateReady; break;
        }
    } else {
        state = kStateExhausted;
    }
    if (state == kStateReady) {
        mainRequest = {kCardFaceSheet, unit->chara.resourceSlot, kCardFaceScene, -1};
    } else {
        mainRequest = {kPlacementSheet, kStateFile, kStateScene, state - 2};
    }
    const int32_t battleType = unit->chara.battleType;
    markRequest = {kPlacementSheet, kStateFile, kMarkScene, battleType >= 1 && battleType <= 3 ? battleType : 0};
    mainAnim = MakeAnim(mainRequest);
    markAnim = MakeAnim(markRequest);
    if (drawLayer != -1) {
        LayoutAnim::SetLayer(mainAnim, drawLayer);
        LayoutAnim::SetLayer(markAnim, drawLayer);
    }
}

void PlacementPiece::AttachAnimation(LayoutAnimHandle* holder, int32_t scene, int32_t sheet, int32_t file) {
    if (attachedHolder != nullptr) {
        LayoutAnim::Release(attachedHolder);
    }
    attachedHolder = holder;
    if (scene == 0 || holder == nullptr) {
        return;
    }
    *holder = MakeAnim({sheet, file, scene, -1});
    SetPosition(position);
    if (drawLayer != -1) {
        LayoutAnim::SetLayer(*holder, drawLayer);
    }
}

bool PlacementPiece::UpdateZone() {
    if (unit == nullptr || fixed != 0 || board == nullptr) {
        return false;
    }
    const std::array<float, 2> point = UnitPoint(*unit);
    unitPosition[0] = point[0] * PlacementBoard::kWidth + PlacementBoard::kOriginX;
    unitPosition[1] = point[1] * PlacementBoard::kHeight + PlacementBoard::kOriginY;
    prevZone = zone;
    zone = board->FindZone(*this);
    return zone != prevZone;
}

void PlacementPiece::StoreUnitPosition() {
    if (unit != nullptr) {
        StoreOwnPosition(*unit, position[0], position[1]);
    }
    if (board != nullptr) {
        board->MoveHighlight();
    }
}

void PlacementPiece::RemoveAllowedZone(int32_t zoneNumber) {
    if (zoneNumber < 0) {
        allowedZones.clear();
        return;
    }
    allowedZones.erase(std::remove(allowedZones.begin(), allowedZones.end(), zoneNumber), allowedZones.end());
}

// --- PlacementBoard ----------------------------------------------------------------------------------

PlacementBoard::PlacementBoard() = default;

PlacementBoard::~PlacementBoard() {
    for (std::unique_ptr<PlacementPiece>& piece : pieces) {
        piece.reset();
    }
    LayoutAnim::Release(&highlight);
}

void PlacementBoard::SetType(int32_t newType) {
    Reset();
    if (newType != type) {
        const PlacementPieceFactory factory =
            newType >= 1 && newType <= kPieceClassCount ? g_pieceClasses[static_cast<size_t>(newType)] : nullptr;
        for (std::unique_ptr<PlacementPiece>& piece : pieces) {
            piece = factory != nullptr ? factory() : nullptr;
        }
        type = newType;
    }
    boundCount = 0;
    readyCount = 0;
}

void PlacementBoard::Reset() {
    for (std::unique_ptr<PlacementPiece>& piece : pieces) {
        if (piece) {
            piece->Release();
        }
    }
    LayoutAnim::Release(&highlight);
}

void PlacementBoard::BindTeam(bool makeHighlight) {
    BattleManager* manager = GetBattleManager();
    BattleTeam* team = manager != nullptr ? manager->GetTeam(0).get() : nullptr;
    if (team != nullptr) {
        for (int32_t slot = 0; slot < 9; ++slot) {
            BattleUnit* unit = team->GetUnit(slot);
            PlacementPiece* piece = GetPiece(slot);
            if (unit == nullptr || piece == nullptr) {
                continue;
            }
            piece->Bind(this, unit, slot, drawLayer);
            if (piece->IsBound()) {
                ++boundCount;
                readyCount += piece->state == PlacementPiece::kStateReady ? 1 : 0;
            }
        }
    }
    if (makeHighlight) {
        LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
        highlight = layouts != nullptr ? layouts->Create(0, kPlacementSheet, kHighlightFile, 0) : 0;
    }
}

void PlacementBoard::SetPiecesVisible(int32_t newVisible) {
    for (std::unique_ptr<PlacementPiece>& piece : pieces) {
        if (piece && piece->IsBound()) {
            piece->SetVisible(newVisible);
        }
    }
    if (LayoutAnim* record = LayoutAnim::FromHandle(highlight)) {
        record->flags = newVisible != 0 ? (record->flags & ~LayoutAnimFlag::Hidden) : (record->flags | LayoutAnimFlag::Hidden);
    }
}

void PlacementBoard::UpdateZones() {
    for (std::unique_ptr<PlacementPiece>& piece : pieces) {
        if (piece) {
            piece->UpdateZone();
        }
    }
}

int32_t PlacementBoard::FindZone(const PlacementPiece& piece) const {
    if (piece.unit == nullptr) {
        return 0;
    }
    const std::array<float, 2> point = UnitPoint(*piece.unit);
    for (size_t i = 0; i < zones.size(); ++i) {
        const int32_t number = static_cast<int32_t>(i) + 1;
        if (std::find(piece.allowedZones.begin(), piece.allowedZones.end(), number) == piece.allowedZones.end()) {
            continue;
        }
        const Zone& z = zones[i];
        if (z.centreX - z.halfWidth <= point[0] && point[0] <= z.centreX + z.halfWidth &&
            z.centreY - z.halfHeight <= point[1] && point[1] <= z.centreY + z.halfHeight) {
            return number;
        }
    }
    return 0;
}

void PlacementBoard::MoveHighlight() {
    const PlacementPiece* piece = GetPiece(g_selectedPiece);
    if (piece == nullptr) {
        return; // no selected piece: the highlight stays where it is
    }
    MoveAnim(highlight, piece->position[0], piece->position[1]);
}

void PlacementBoard::TrySelect(BattleUnit* only, bool boundOnly, float px, float py) {
    for (int32_t i = 0; i < kPieceCount; ++i) {
        PlacementPiece* piece = GetPiece(i);
        if (piece == nullptr || !piece->IsBound()) {
            continue;
        }
        if (!boundOnly && (piece->fixed != 0 || (only != nullptr && piece->unit != only) || !piece->IsSelectable())) {
            continue;
        }
        if (std::fabs(piece->position[0] - px) < kGrabX && std::fabs(piece->position[1] - py) < kGrabY) {
            selected = i;
            grabOffset = {piece->position[0] - px, piece->position[1] - py};
            g_selectedPiece = i;
            return;
        }
    }
}

bool PlacementBoard::UpdateDrag(BattleUnit* only) {
    for (std::unique_ptr<PlacementPiece>& piece : pieces) {
        if (!piece || !piece->IsBound() || piece->fixed != 0) {
            continue;
        }
        if (piece->manual != 0) {
            piece->SetPosition(piece->position);
        } else {
            piece->SetPosition(piece->unitPosition);
        }
        MoveHighlight();
    }
    MoveHighlight();
    const Input::PointerState pointer = GetBattleInputServices().GetPointer();
    if (pointer.held == 0) {
        selected = -1;
        return false;
    }
    const float px = static_cast<float>(pointer.x);
    const float py = static_cast<float>(pointer.y);
    if (selected < 0) {
        TrySelect(only, false, px, py);
    }
    PlacementPiece* piece = GetPiece(selected);
    if (piece == nullptr) {
        return false;
    }
    piece->SetPosition({px + grabOffset[0], py + grabOffset[1], piece->position[2], piece->position[3]});
    if (piece->unit != nullptr) {
        StoreOwnPosition(*piece->unit, piece->position[0], piece->position[1]);
    }
    MoveHighlight();
    return true;
}

void PlacementBoard::UpdateDragClamped() {
    MoveHighlight();
    const Input::PointerState pointer = GetBattleInputServices().GetPointer();
    if (pointer.held == 0) {
        selected = -1;
        return;
    }
    const float px = static_cast<float>(pointer.x);
    const float py = static_cast<float>(pointer.y);
    if (selected < 0) {
        TrySelect(nullptr, true, px, py);
    }
    PlacementPiece* piece = GetPiece(selected);
    if (piece == nullptr || piece->unit == nullptr) {
        return;
    }
    piece->unit->ownX = std::clamp((px + grabOffset[0] - kOriginX) / kWidth, 0.0f, 1.0f);
    piece->unit->ownY = std::clamp((py + grabOffset[1] - kOriginY) / kHeight, 0.0f, 1.0f);
}

std::vector<PlacementPiece*> PlacementBoard::PiecesOfZone(int32_t zoneNumber) const {
    std::vector<PlacementPiece*> list;
    for (const std::unique_ptr<PlacementPiece>& piece : pieces) {
        if (piece && piece->IsBound() && piece->zone == zoneNumber) {
            list.push_back(piece.get());
        }
    }
    // The pairwise swap sort by the units' layout x.
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (list[i]->unit->GetLayoutX(list[i]->unit->slotIndex) > list[j]->unit->GetLayoutX(list[j]->unit->slotIndex)) {
                std::swap(list[i], list[j]);
            }
        }
    }
    return list;
}

void PlacementBoard::CollectZoneOne(std::vector<PlacementPiece*>* out) const {
    const std::vector<PlacementPiece*> list = PiecesOfZone(1);
    out->insert(out->end(), list.begin(), list.end());
}

void PlacementBoard::ArrangeZone(int32_t zoneNumber, bool writeBack) {
    if (zoneNumber < 1 || zoneNumber > static_cast<int32_t>(zones.size())) {
        return;
    }
    const Zone& z = zones[static_cast<size_t>(zoneNumber - 1)];
    const std::vector<PlacementPiece*> list = PiecesOfZone(zoneNumber);
    const int32_t c = z.capacity;
    const int32_t n = static_cast<int32_t>(list.size());
    if (n > c) {
        return;
    }
    std::vector<bool> used(static_cast<size_t>(std::max(c, 0)), false);
    for (int32_t i = 0; i < n; ++i) {
        PlacementPiece* piece = list[static_cast<size_t>(i)];
        if (c == 1) {
            piece->SetPosition({z.centreX * kWidth + kOriginX, z.centreY * kHeight + kOriginY, 0.0f, 1.0f});
        } else {
            const int32_t j = c - n + i;
            const float e = piece->unit->GetScreenX(piece->unit->slotIndex);
            int32_t k = std::min(j, static_cast<int32_t>(std::floor((e + 0.05f) * static_cast<float>(c))));
            k = std::max(k, 0);
            int32_t slot = k;
            while (slot < j && used[static_cast<size_t>(slot)]) {
                ++slot;
            }
            used[static_cast<size_t>(slot)] = true;
            const float x = (static_cast<float>(slot) + 0.5f) * (1.0f / static_cast<float>(c)) * kWidth + kOriginX;
            piece->SetPosition({x, kHeight * 0.875f + kOriginY, 0.0f, 1.0f});
        }
        if (writeBack) {
            piece->StoreUnitPosition();
        }
    }
}

void PlacementBoard::ClearFixed() {
    for (std::unique_ptr<PlacementPiece>& piece : pieces) {
        if (piece && piece->IsBound()) {
            piece->fixed = 0;
        }
    }
}

void PlacementBoard::ReleaseThirdAnimations() {
    for (std::unique_ptr<PlacementPiece>& piece : pieces) {
        if (piece) {
            piece->ReleaseThirdAnimation();
        }
    }
}

} // namespace Vantor::Velk
