#include "game/menu/widgets/ScrollList.h"

#include "engine/core/Log.h"
#include "game/menu/widgets/ScrollBar.h"
#include "game/resource/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk::Menu {

namespace {
constexpr float kInertiaBlend = 0.98333335f;
constexpr float kInertiaStop = 0.5f;
constexpr int32_t kSystemSheet = 4;
} // namespace

// ---- ListItemBase ---------------------------------------------------------------------------------

int32_t ListItemBase::HitTest(const ListPoint& point) {
    if (IsEnabled() == 0 || owner == nullptr) {
        return 0;
    }
    const int32_t* r = owner->rect;
    const float extent = static_cast<float>(static_cast<int32_t>(owner->GetItemExtent(index)));
    int32_t x0 = r[0];
    int32_t x1 = r[2];
    int32_t y0 = r[1];
    int32_t y1 = r[3];
    if (owner->direction == 0) {
        const float s = static_cast<float>(r[0]) - owner->position + GetOffset();
        x0 = static_cast<int32_t>(s);
        x1 = static_cast<int32_t>(extent + s);
    } else {
        const float s = static_cast<float>(r[1]) - owner->position + GetOffset();
        y0 = static_cast<int32_t>(s);
        y1 = static_cast<int32_t>(extent + s);
    }
    return x0 <= point.x && point.x <= x1 && y0 <= point.y && point.y <= y1 ? 1 : 0;
}

// ---- construction -----------------------------------------------------------------------------------

ScrollList::ScrollList(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t direction, int32_t,
                       int32_t pageSize, int32_t minimumPoolSize, int32_t listRelative)
    : rect{left, top, right, bottom}, direction(direction), pageSize(pageSize),
      poolSize(std::max(static_cast<uint32_t>(pageSize + 3), static_cast<uint32_t>(minimumPoolSize))),
      listRelative(listRelative) {
    SetRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
            static_cast<float>(bottom - top), listRelative);
}

// ClearCells is virtual and pure operations reach the derived list: derived lists release their cells
// in their own destructors (ClearCells there); what is left here goes without them.
ScrollList::~ScrollList() {
    ReleaseGpuResources();
    ReleaseCallbacks();
    scrollBar.reset();
}

void ScrollList::StartLoad() {}

int32_t ScrollList::IsReady() {
    return 1;
}

void ScrollList::Reset() {
    ReleaseCallbacks();
    inertiaActive = 0;
    timedActive = 0;
    position = 0.0f;
    previousPosition = 0.0f;
    cursor = 0;
}

void ScrollList::Build() {
    BuildCells();
    EnsureVisible(cursor);
    SetCursor(cursor);
    RelayoutCells();
    needsRedraw = 1;
}

void ScrollList::Release() {
    ClearCells();
}

void ScrollList::StartAppear() {}

int32_t ScrollList::IsAppeared() {
    return 1;
}

void ScrollList::StartDisappear() {}

int32_t ScrollList::IsDisappeared() {
    return 1;
}

void ScrollList::SelectItem(int32_t index) {
    SetCursor(index);
}

int32_t ScrollList::GetCursor() {
    return cursor;
}

void ScrollList::ReleaseCallbacks() {
    cursorCallback = nullptr;
    decideCallback = nullptr;
    cancelCallback = nullptr;
    scrollCallback = nullptr;
    touchDownCallback = nullptr;
    touchUpCallback = nullptr;
}

// ---- frame step ---------------------------------------------------------------------------------------

void ScrollList::Update() {
    if (active != 0) {
        if (timedActive != 0) {
            AdvanceTimedScroll();
        }
        if (inputEnabled != 0) {
            HandleInput();
        }
        if (inertiaActive != 0) {
            velocity = velocity + (velocity * friction - velocity) * kInertiaBlend;
            position = position + velocity;
            if (!(std::fabs(velocity) >= kInertiaStop)) {
                inertiaActive = 0;
            }
        }
        float range[2];
        GetScrollRange(range);
        if (clampMode == 2) {
            if (position < range[0]) {
                position = range[0];
                inertiaActive = 0;
                timedActive = 0;
            } else if (position > range[1]) {
                position = range[1];
                inertiaActive = 0;
                timedActive = 0;
            }
        }
    }
    if (position < previousPosition || position > previousPosition) {
        const float delta = position - previousPosition;
        RelayoutCells();
        needsRedraw = 1;
        if (scrollCallback) {
            scrollCallback(position, delta);
        }
    }
    previousPosition = position;
    for (ListItemBase* cell : cells) {
        cell->Update();
    }
}

// ---- timed scroll and inertia ---------------------------------------------------------------------------

void ScrollList::AdvanceTimedScroll() {
    timedElapsed = std::min(timedElapsed + kFrameStep, timedDuration);
    position = timedElapsed / timedDuration * (timedTarget - timedStart) + timedStart;
    if (timedElapsed >= timedDuration) {
        position = timedTarget;
        timedActive = 0;
    }
}

void ScrollList::ScrollTo(float target, float seconds) {
    if (seconds < 0.0f || std::isnan(seconds)) {
        seconds = kDefaultScrollSeconds;
    }
    timedStart = position;
    timedActive = 1;
    timedElapsed = 0.0f;
    timedTarget = target;
    timedDuration = seconds;
    if (!(seconds > 0.0f)) {
        position = target;
        timedActive = 0;
    }
}

void ScrollList::ScrollToAnimated(float target, float seconds) {
    if (seconds > 0.0f) {
        ScrollTo(target, seconds);
        return;
    }
    position = target;
    timedActive = 0;
}

void ScrollList::StartInertia(float value) {
    velocity = value;
    inertiaActive = std::fabs(value) >= kInertiaStop ? 1 : 0;
}

// ---- offsets and range ------------------------------------------------------------------------------------

bool ScrollList::CheckExtent(float extent) {
    if (extent > 0.0f) {
        return true;
    }
    if (!m_badExtentLogged) {
        m_badExtentLogged = true;
        LogPrint("Menu", "scroll list: item extent %f is not positive; offsets stop there", static_cast<double>(extent));
    }
    return false;
}

float ScrollList::ItemOffset(int32_t index) {
    float sum = 0.0f;
    if (index >= 0) {
        for (int32_t j = 0; j < index; ++j) {
            sum += GetItemExtent(j);
        }
        return sum;
    }
    for (int32_t j = index; j <= -1; ++j) {
        sum += GetItemExtent(j);
    }
    return -sum;
}

int32_t ScrollList::IndexAtOffset(float offset) {
    if (offset > 0.0f) {
        float end = 0.0f;
        for (int32_t i = 0;; ++i) {
            const float extent = GetItemExtent(i);
            if (!CheckExtent(extent)) {
                return i;
            }
            end += extent;
            if (end >= offset) {
                return i;
            }
        }
    }
    if (offset < 0.0f) {
        float start = 0.0f;
        for (int32_t i = -1;; --i) {
            const float extent = GetItemExtent(i);
            if (!CheckExtent(extent)) {
                return i;
            }
            start -= extent;
            if (start <= offset) {
                return i;
            }
        }
    }
    return 0;
}

float ScrollList::GetViewLength() const {
    return static_cast<float>(direction == 0 ? rect[2] - rect[0] : rect[3] - rect[1]);
}

float* ScrollList::GetScrollRange(float* out) {
    if (clampMode == 0) {
        out[0] = -1.0f;
        out[1] = -1.0f;
        return out;
    }
    out[0] = ItemOffset(0);
    out[1] = ItemOffset(GetItemCount()) - GetViewLength() + endMargin;
    if (out[1] < out[0]) {
        out[1] = out[0];
    }
    return out;
}

void ScrollList::ClampedItemOffset(int32_t index) {
    position = ItemOffset(index);
    if (clampMode != 0) {
        float range[2];
        GetScrollRange(range);
        position = position < range[0] ? range[0] : std::min(position, range[1]);
    }
}

void ScrollList::EnsureVisible(int32_t index) {
    const float start = ItemOffset(index);
    const float end = start + GetItemExtent(index) + endMargin;
    if (start < position) {
        position = start;
    } else if (end > position + GetViewLength()) {
        position = end - GetViewLength();
    }
}

void ScrollList::EnsureVisibleAnimated(int32_t index, float seconds) {
    const float start = ItemOffset(index);
    const float end = start + GetItemExtent(index) + endMargin;
    float target = position;
    if (start < position) {
        target = start;
    } else if (end > position + GetViewLength()) {
        target = end - GetViewLength();
    } else {
        return;
    }
    if (seconds > 0.0f) {
        timedStart = position;
        timedTarget = target;
        timedElapsed = 0.0f;
        timedDuration = seconds;
        timedActive = 1;
    } else {
        position = target;
        timedActive = 0;
    }
}

void ScrollList::ScrollToIndex(int32_t index, float seconds) {
    const float viewStart = timedActive != 0 ? timedTarget : position;
    const float start = ItemOffset(index);
    const float end = start + GetItemExtent(index) + endMargin;
    if (start < viewStart) {
        ScrollTo(start, seconds);
    } else if (end > viewStart + GetViewLength()) {
        ScrollTo(end - GetViewLength(), seconds);
    }
}

// ---- cell pool ------------------------------------------------------------------------------------------------

void ScrollList::BuildCells() {
    if (!cells.empty()) {
        ClearCells();
    }
    const int32_t half = static_cast<int32_t>(poolSize / 2);
    for (uint32_t k = 0; k < poolSize; ++k) {
        if (ListItemBase* cell = CreateItem(static_cast<int32_t>(k) - half)) {
            cells.push_back(cell);
        }
    }
}

void ScrollList::RelayoutCells() {
    const int32_t lead = static_cast<int32_t>((poolSize - static_cast<uint32_t>(pageSize)) / 2);
    const int32_t a = IndexAtOffset(previousPosition) - lead;
    const int32_t b = IndexAtOffset(position) - lead;
    if (!cells.empty()) {
        for (int32_t i = a; i < b; ++i) {
            cells.splice(cells.end(), cells, cells.begin());
        }
        for (int32_t i = b; i < a; ++i) {
            cells.splice(cells.begin(), cells, std::prev(cells.end()));
        }
    }
    int32_t k = b;
    for (ListItemBase* cell : cells) {
        BindItem(cell, k);
        cell->index = k;
        cell->SetOffset(ItemOffset(k));
        ++k;
    }
    UpdateScrollBar();
}

void ScrollList::ClearCells() {
    for (ListItemBase* cell : cells) {
        ReleaseItem(cell);
    }
    cells.clear();
}

int32_t ScrollList::Contains(const ListPoint& point) {
    return rect[0] <= point.x && point.x <= rect[2] && rect[1] <= point.y && point.y <= rect[3] ? 1 : 0;
}

ListItemBase* ScrollList::FindItemAt(const ListPoint& point) {
    ListPoint local = point;
    if (listRelative != 0) {
        local.x -= rect[0];
        local.y -= rect[1];
    }
    for (ListItemBase* cell : cells) {
        if (cell->HitTest(local) != 0) {
            return cell;
        }
    }
    return nullptr;
}

// ---- cursor, decide, cancel ---------------------------------------------------------------------------------

void ScrollList::PlaySound(int32_t cue, int32_t mode) {
    if (soundsEnabled == 0) {
        return;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(-1, kSystemSheet, cue, mode);
    }
}

void ScrollList::SetCursor(int32_t index) {
    if (cursorEnabled == 0) {
        return;
    }
    PlaySound(0, 1);
    cursor = index;
    if (cursorCallback) {
        cursorCallback(index);
    }
    needsRedraw = 1;
}

void ScrollList::Decide() {
    if (decideEnabled == 0) {
        return;
    }
    PlaySound(1, 0);
    if (decideCallback) {
        decideCallback(GetCursor());
    }
    needsRedraw = 1;
}

void ScrollList::Cancel() {
    if (cancelEnabled == 0) {
        return;
    }
    PlaySound(3, 0);
    if (cancelCallback) {
        cancelCallback();
    }
    needsRedraw = 1;
}

// ---- scroll bar -------------------------------------------------------------------------------------------------

void ScrollList::EnsureScrollBar(float minKnobLength, float maxKnobLength, int32_t frameAtMin, int32_t frameAtMax,
                                 float trackLength, float viewLength, float contentStart, float contentEnd) {
    if (!scrollBar) {
        scrollBar = std::make_unique<ScrollBar>(this);
    }
    scrollBar->Setup(minKnobLength, maxKnobLength, frameAtMin, frameAtMax, trackLength, viewLength, contentStart,
                     contentEnd);
}

void ScrollList::CreateScrollBarAnims(int32_t sheet, int32_t layoutFile, int32_t knobScene, int32_t trackScene) {
    if (!scrollBar) {
        return;
    }
    scrollBar->Create(sheet, layoutFile, knobScene, trackScene);
    scrollBar->UpdateKnobSize();
    float range[2];
    GetScrollRange(range);
    if (range[0] == range[1]) {
        scrollBar->SetVisible(0);
    }
}

void ScrollList::UpdateScrollBar() {
    if (scrollBar) {
        scrollBar->UpdateKnobPosition();
    }
}

ScrollBar* ScrollList::GetScrollBar() {
    return scrollBar.get();
}

void ScrollList::SetScrollBarVisible(int32_t visible) {
    if (!scrollBar) {
        return;
    }
    float range[2];
    GetScrollRange(range);
    scrollBar->SetVisible(range[0] == range[1] ? 0 : visible);
}

} // namespace Vantor::Velk::Menu
