#include "game/spine/UnitPlacementTool.h"

#include "engine/core/Application.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/TouchDevice.h"
#include "engine/graphics/Camera.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleFieldExtents.h"
#include "game/battle/BattleServices.h"
#include "game/resource/layout/ScreenToWorld.h"
#include "game/spine/GameRoot.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Vantor::Velk {

namespace {

constexpr float kPlacementScreenWidth = 1280.0f;
constexpr float kPlacementScreenHeight = 720.0f;
constexpr int32_t kPlacementShiftLeft = 160;
constexpr int32_t kPlacementShiftRight = 161;
constexpr int32_t kPlacementWheelNotch = 120;
constexpr int32_t kPlacementWheelTurn = -15;

void ClampPlacement(UnitPlacement& placement, const BattleLayoutState* layout) {
    const float margin = layout != nullptr && layout->wide ? UnitPlacementTool::kWideMargin : 0.0f;
    placement.nx = std::clamp(placement.nx, UnitPlacementTool::kMinX - margin, UnitPlacementTool::kMaxX + margin);
    placement.ny = std::clamp(placement.ny, UnitPlacementTool::kMinY - margin, UnitPlacementTool::kMaxY + margin);
}

bool IsSlotMasked(const UnitPlacementTool::Frame& frame, int32_t slot) {
    return frame.mask != nullptr && frame.mask->IsMasked(slot);
}

// The unit of a slot that stands on the field, or null.
BattleUnit* PresentUnit(const BattleTeam& team, int32_t slot) {
    BattleUnit* unit = team.GetUnit(slot);
    return unit != nullptr && unit->present != 0 ? unit : nullptr;
}

} // namespace

UnitPlacementTool::UnitPlacementTool() {
    InstanceSlot<UnitPlacementTool>::SetInstance(this);
    InputManager::GetInstance().InstallDevice(std::make_unique<TouchDevice>());
}

UnitPlacementTool::~UnitPlacementTool() {
    InstanceSlot<UnitPlacementTool>::ClearInstance(this);
}

UnitPlacementTool* UnitPlacementTool::GetInstance() {
    return InstanceSlot<UnitPlacementTool>::GetInstance();
}

FieldPoint UnitPlacementTool::FieldOf(const UnitPlacement& placement) {
    const BattleFieldExtents& field = BattleFieldExtents::Current();
    const float width = field.Width();
    return {placement.nx * width - width / 2.0f, field.Top() - placement.ny * field.Height()};
}

void UnitPlacementTool::Update() {
    Frame frame;
    if (Application* application = Application::GetInstance()) {
        displaySize = {application->GetDisplaySettings().displays[0].width,
                       application->GetDisplaySettings().displays[0].height};
    }
    if (GameRoot* root = GameRoot::GetInstance()) {
        frame.layout = root->battleLayout;
    }
    frame.mask = &BattleUnitMask::GetInstance();
    BattleManager* battle = GetBattleManager();
    if (battle != nullptr) {
        frame.team = battle->GetTeam(0).get();
        frame.pointer = Vantor::Input::GetPointerState();
        const KeyboardDeviceBase& keyboard = InputManager::GetInstance().GetKeyboard();
        frame.shiftDown = keyboard.IsKeyDown(kPlacementShiftLeft) != 0 || keyboard.IsKeyDown(kPlacementShiftRight) != 0;
        const std::shared_ptr<BattleCamera>& director = battle->GetState().directors[0];
        if (Camera* camera = director != nullptr ? director->GetCamera() : nullptr) {
            float ground[4];
            if (ScreenToGroundPoint(static_cast<float>(frame.pointer.x), static_cast<float>(frame.pointer.y), *camera,
                                    ground)) {
                frame.pointerField = FieldPoint{ground[0], ground[2]};
            }
        }
    }
    Step(frame);
}

void UnitPlacementTool::ResetDrag() {
    selected = -1;
    grabX = 0.0f;
    grabY = 0.0f;
    dragging = 0;
    dragState = -1;
}

void UnitPlacementTool::Step(const Frame& frame) {
    if (enabled == 0 || (frame.layout != nullptr && frame.layout->hold)) {
        ResetDrag();
        return;
    }
    virtualScreen = {1280, 720};
    virtualScreen2 = {1280, 720};
    if (frame.team == nullptr) {
        return;
    }
    if (pickEnabled != 0 && dragState < 1) {
        if (frame.pointer.triggered != 0) {
            Pick(frame);
        }
        if (dragging != 0 && selected >= 0) {
            Drag(frame);
        }
    }
    if (keepInField != 0) {
        KeepInField(frame);
    }
}

void UnitPlacementTool::Pick(const Frame& frame) {
    if (!frame.pointerField) {
        return; // the pick ray misses the ground: nothing under the pointer
    }
    const BattleFieldExtents& field = BattleFieldExtents::Current();
    const float width = field.Width();
    const float height = field.Height();
    const float reachX = kPickAcross * width / kPlacementScreenWidth;
    const float reachY = kPickDown * height / kPlacementScreenHeight;
    const FieldPoint pointer = *frame.pointerField;
    auto under = [&](const UnitPlacement& placement, FieldPoint* at) {
        at->x = placement.screenX * width / kPlacementScreenWidth - width / 2.0f;
        at->y = field.Top() - placement.screenY * height / kPlacementScreenHeight;
        return std::abs(at->x - pointer.x) < reachX && std::abs(at->y - pointer.y) < reachY;
    };
    FieldPoint at;
    int32_t index = -1;
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots && index < 0; ++slot) {
        const BattleUnit* unit = frame.team->GetUnit(slot);
        if (unit != nullptr && under(unit->placement, &at)) {
            index = slot;
        }
    }
    for (int32_t entry = 0; entry < BattleTeam::kExtraEntries && index < 0; ++entry) {
        const BattleExtraEntry& extra = frame.team->extraEntries[static_cast<size_t>(entry)];
        if (extra.active != 0 && under(extra.placement, &at)) {
            index = kSecondListBase + entry;
        }
    }
    if (index < 0) {
        return;
    }
    selected = index;
    grabX = pointer.x - at.x;
    grabY = pointer.y - at.y;
    dragging = 1;
    dragState = 0;
    if (frame.layout != nullptr) {
        frame.layout->selectedUnit = index;
    }
}

void UnitPlacementTool::Drag(const Frame& frame) {
    if (frame.pointer.held == 0) {
        ResetDrag();
        return;
    }
    if (!frame.pointerField) {
        return; // no ground point under the pointer: nothing moves this frame
    }
    const BattleFieldExtents& field = BattleFieldExtents::Current();
    const float width = field.Width();
    const float nx = (frame.pointerField->x - grabX + width / 2.0f) / width;
    const float ny = (field.Top() - (frame.pointerField->y - grabY)) / field.Height();
    const int32_t turn = frame.pointer.wheel * kPlacementWheelTurn / kPlacementWheelNotch;
    BattleTeam& team = *frame.team;
    if (frame.shiftDown) {
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            if (BattleUnit* unit = team.GetUnit(slot)) {
                unit->placement.ny = ny;
            }
        }
        for (BattleExtraEntry& extra : team.extraEntries) {
            extra.placement.ny = ny;
        }
        return;
    }
    if (selected >= kSecondListBase) {
        UnitPlacement& placement = team.extraEntries[static_cast<size_t>(selected - kSecondListBase)].placement;
        placement.nx = nx;
        placement.ny = ny;
        ClampPlacement(placement, frame.layout);
        placement.turn += turn;
        return;
    }
    BattleUnit* dragged = team.GetUnit(selected);
    if (dragged == nullptr || IsSlotMasked(frame, selected)) {
        return;
    }
    const UnitPlacement before = dragged->placement;
    dragged->placement.nx = nx;
    dragged->placement.ny = ny;
    ClampPlacement(dragged->placement, frame.layout);
    dragged->placement.turn += turn;
    if (frame.layout == nullptr || !frame.layout->group) {
        return;
    }
    const float dx = dragged->placement.nx - before.nx;
    const float dy = dragged->placement.ny - before.ny;
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        BattleUnit* unit = team.GetUnit(slot);
        if (slot == selected || unit == nullptr || IsSlotMasked(frame, slot)) {
            continue;
        }
        unit->placement.nx += dx;
        unit->placement.ny += dy;
        unit->placement.turn += turn;
    }
}

void UnitPlacementTool::KeepInField(const Frame& frame) {
    std::vector<FieldPoint> points;
    int32_t selectedIndex = -1;
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        const BattleUnit* unit = PresentUnit(*frame.team, slot);
        if (unit == nullptr || IsSlotMasked(frame, slot)) {
            continue;
        }
        if (slot == selected) {
            selectedIndex = static_cast<int32_t>(points.size());
        }
        points.push_back(FieldOf(unit->placement));
    }
    UnitOverlapPass::GetInstance().Run(points, selectedIndex);
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        BattleUnit* unit = PresentUnit(*frame.team, slot);
        if (unit != nullptr && !IsSlotMasked(frame, slot)) {
            ClampPlacement(unit->placement, frame.layout);
        }
    }
}

// ---- DeckIdHolder ---------------------------------------------------------------------------------------------

DeckIdHolder::IdRows& DeckIdHolder::SideIds() {
    static IdRows rows = {{
        {10148, 11011, 10758, 10150, 10049, 9058, 10160, -1},
        {10359, 10860, 10759, 10460, 10159, 10502, 10751, -1},
    }};
    return rows;
}

DeckIdHolder::DeckIdHolder() : tool(std::make_unique<UnitPlacementTool>()) {
    InstanceSlot<DeckIdHolder>::SetInstance(this);
    for (auto& row : deckIds) {
        row.fill(-1);
    }
}

DeckIdHolder::~DeckIdHolder() {
    InstanceSlot<DeckIdHolder>::ClearInstance(this);
}

DeckIdHolder* DeckIdHolder::GetInstance() {
    return InstanceSlot<DeckIdHolder>::GetInstance();
}

void DeckIdHolder::Fill() {
    deckIds = SideIds();
}

} // namespace Vantor::Velk
