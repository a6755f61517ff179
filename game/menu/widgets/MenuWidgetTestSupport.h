#pragma once
// Test support of the menu widgets (header-only; product code does not use it): an element that records
// what its owner asks of it, a derived scroll list over a table of item extents with recording cells,
// and a render fixture whose player-0 viewport records into a buffer. Shared by tests and benchmarks.

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderManager.h"
#include "game/menu/widgets/MenuDrawLayers.h"
#include "game/menu/widgets/MenuElement.h"
#include "game/menu/widgets/ScrollList.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/layout/PlayerViewportHolder.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vantor::Velk::Menu::WidgetTesting {

// Keys triggered this frame, by exact action id; nothing is held, released or pressed on a pad.
class KeysDouble : public GameInput::TriggerSource {
public:
    bool IsKeyTriggered(uint64_t id) const override { return keys.count(id) != 0; }
    bool IsPadTriggered(uint64_t) const override { return false; }
    bool IsKeyDown(uint64_t) const override { return false; }
    bool IsKeyReleased(uint64_t) const override { return false; }
    bool IsPadDown(uint64_t) const override { return false; }
    bool IsPadReleased(uint64_t) const override { return false; }
    std::set<uint64_t> keys;
};

// Counts of recorded packets by opcode between two positions.
inline int CountOpcode(const uint64_t* begin, const uint64_t* end, PacketOpcode opcode) {
    int count = 0;
    for (const uint64_t* at = begin; at < end;) {
        const uint32_t words = PacketLengthOf(*at);
        if (PacketOpcodeOf(*at) == static_cast<uint32_t>(opcode)) {
            ++count;
        }
        at += words == 0 ? 1 : words;
    }
    return count;
}

// The opcodes recorded between two positions, in order.
inline std::vector<uint32_t> Opcodes(const uint64_t* begin, const uint64_t* end) {
    std::vector<uint32_t> out;
    for (const uint64_t* at = begin; at < end;) {
        const uint32_t words = PacketLengthOf(*at);
        out.push_back(PacketOpcodeOf(*at));
        at += words == 0 ? 1 : words;
    }
    return out;
}

// An element that appends what it is asked to a shared log ("update", "predraw", "draw 3", ...) and,
// when it has a text, queues it on its text layer at every draw call.
class RecordingElement : public MenuElement {
public:
    RecordingElement(std::vector<std::string>* log, std::string name, int32_t layer)
        : log(log), name(std::move(name)), layer(layer) {}

    void StartLoad() override { Note("load"); }
    bool IsReady() override { return true; }
    void Build() override { Note("build"); }
    void Open() override { Note("open"); }
    void Update() override { Note("update"); }
    void PreDraw() override { Note("predraw"); }
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t drawLayer) override {
        ++drawCalls;
        if (onDraw) {
            onDraw(context, drawLayer);
        }
        if (!text.empty()) {
            MenuDrawLayers::DrawText(0.0f, 0.0f, 80, text, textLayer, 0xFFFFFFFFu, 0.0f, 0.0f, false);
        }
        if (drawLayer == layer) {
            Note("draw " + std::to_string(drawLayer));
        }
    }
    void Note(const std::string& what) {
        if (log != nullptr) {
            log->push_back(name + " " + what);
        }
    }

    std::vector<std::string>* log;
    std::string name;
    int32_t layer;
    int drawCalls = 0;
    std::string text;
    int32_t textLayer = 0;
    std::function<void(Vantor::Kestra::EmDrawContext&, int32_t)> onDraw;
};

// A cell that remembers its binds and counts its draws.
class TestCell : public ListItemBase {
public:
    explicit TestCell(ScrollList* owner) : ListItemBase(owner) {}
    void SetIndex(int32_t value) override {
        ++binds;
        ListItemBase::SetIndex(value);
    }
    void Draw(Vantor::Kestra::EmDrawContext&) override { ++draws; }
    int binds = 0;
    int draws = 0;
};

// A vertical or horizontal list of `count` items, each `extent` long (or its own from `extents`), all
// selectable unless listed in `unselectable`.
class TestList : public ScrollList {
public:
    TestList(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t direction, int32_t pageSize,
             int32_t count, float extent = 50.0f, int32_t listRelative = 0)
        : ScrollList(left, top, right, bottom, direction, 0, pageSize, 0, listRelative), count(count),
          extent(extent) {}
    ~TestList() override { ClearCells(); }

    ListItemBase* CreateItem(int32_t) override {
        ++created;
        return new TestCell(this);
    }
    void BindItem(ListItemBase* cell, int32_t index) override {
        cell->SetIndex(index);
        cell->SetEnabled(index >= 0 && index < count ? 1 : 0);
    }
    void ReleaseItem(ListItemBase* cell) override { delete cell; }
    int32_t GetItemCount() override { return count; }
    float GetItemExtent(int32_t index) override {
        return index >= 0 && index < static_cast<int32_t>(extents.size()) ? extents[static_cast<size_t>(index)]
                                                                           : extent;
    }
    int32_t IsItemSelectable(int32_t index) override {
        return index >= 0 && index < count && unselectable.count(index) == 0 ? 1 : 0;
    }

    int32_t count;
    float extent;
    std::vector<float> extents;
    std::set<int32_t> unselectable;
    int created = 0;
};

// A published test device, a render manager with one view recording into a buffer, and the player
// viewport holder.
class RenderFixture {
public:
    RenderFixture() : packets(1 << 18, 0), blocks(4096, CommandBlockEntry{}) {
        deviceReady = device.Create();
        RenderManagerParams params;
        params.viewCount = 1;
        params.textureTableSize = 6;
        params.samplerPoolSize = 6;
        params.vertexBufferTableSize = 4;
        params.indexBufferTableSize = 4;
        params.spareTableASize = 2;
        params.spareTableBSize = 2;
        RenderManager::GetInstance().Initialize(params);
        auto owned = std::make_unique<FixedCommandWriter>();
        owned->SetBuffers(packets.data(), blocks.data());
        writer = owned.get();
        RenderManager::GetInstance().GetView(0)->commandContext.AttachWriter(std::move(owned));
        holder = std::make_unique<PlayerViewportHolder>();
    }
    ~RenderFixture() {
        // A test that shut the manager down took the writer with it (it clears before that).
        if (RenderManager::GetInstance().GetViewCount() > 0) {
            Clear();
        }
        holder.reset();
        RenderManager::GetInstance().Shutdown();
        device.Destroy();
    }
    Vantor::Kestra::EmDrawContext& Context() { return *RenderManager::GetInstance().GetView(0); }
    const uint64_t* Begin() const { return packets.data(); }
    const uint64_t* End() const { return writer->PacketPosition(); }
    int Count(PacketOpcode opcode) const { return CountOpcode(Begin(), End(), opcode); }
    // Throws the recorded packets away, dropping the references they hold on GPU objects as the
    // executor would (nothing executes them here).
    void Clear() {
        ReleaseRecordedPackets(Begin(), End());
        writer->Reset();
    }

    PublishedTestDevice device;
    bool deviceReady = false;
    std::vector<uint64_t> packets;
    std::vector<CommandBlockEntry> blocks;
    FixedCommandWriter* writer = nullptr;
    std::unique_ptr<PlayerViewportHolder> holder;
};

} // namespace Vantor::Velk::Menu::WidgetTesting
