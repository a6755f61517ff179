#pragma once

#include "engine/core/Heap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <unordered_map>

namespace Vantor::Velk::Menu {

// The hero town runner. Reads MenuFlow::TownEntry when constructed and writes MenuFlow::TownPlace. Made on the
// engine heap (a failed allocation yields null). Main thread only.
class MenuSceneHeroTown : public HeapObject {
public:
    MenuSceneHeroTown();
    virtual ~MenuSceneHeroTown();
    MenuSceneHeroTown(const MenuSceneHeroTown&) = delete;
    MenuSceneHeroTown& operator=(const MenuSceneHeroTown&) = delete;

    virtual void Start();
    virtual std::int32_t IsReady() const; // 1 when the town can be shown
    virtual void Update();
    virtual void Draw();

    std::int32_t GetEntry() const { return m_entry; }
    std::int32_t GetFrame() const { return m_frame; }
    bool IsStarted() const { return m_started != 0; }

    // Moves the town to a place; the place is published as MenuFlow::TownPlace.
    void ShowPlace(std::int32_t place);

    std::int32_t finished = 0;       // 1 once the town has been left
    std::int32_t exitKind = 0;       // 0..11
    std::int32_t destinationId = -1; // destination id of the current destination; -1 none

private:
    std::int32_t m_entry = 0;
    std::uint8_t m_started = 0;
    std::int32_t m_frame = 0;
};

// Cached town resources kept across town visits. One global instance (Get). Main thread only.
class HeroTownData {
public:
    struct CachedObject {
        std::int32_t useCount = 0;
    };
    using Cache = std::unordered_map<std::string, std::unique_ptr<CachedObject>>;

    static HeroTownData& Get();

    // Destroys every cached object and empties both caches.
    void ReleaseCaches();
    // Keeps both caches; every entry is reset for reuse.
    void RetainCaches();

    // A battle boost prepared in the town for the next battle: kind (2 hit points, 3 hero energy,
    // 7 miracle), amount and the name of the ability that grants it; marked used once the battle
    // turned it into an ability.
    struct BattleBoost {
        std::int32_t kind = 0;
        float amount = 0.0f;
        std::string abilityName;
        bool used = false;
    };
    // The prepared, unused boost of a kind, or null.
    BattleBoost* FindBattleBoost(std::int32_t kind);

    Cache models;
    Cache textures;
    std::vector<BattleBoost> battleBoosts;
};

// Base of the small hero screens that have no virtual destructor in their family: a frame counter and
// update/draw. Made on the engine heap.
class HeroScreenBase : public HeapObject {
public:
    void Update() { ++m_frame; }
    void Draw() {}
    std::int32_t GetFrame() const { return m_frame; }

private:
    std::int32_t m_frame = 0;
};

// Switch among friend avatars: finished when its step state reaches 10.
class MenuSceneFriend : public HeroScreenBase {
public:
    static constexpr std::int32_t kFinishedStep = 10;
    void Update(std::int32_t mode);
    std::int32_t stepState = 0;
};

// Optional display part of the hero lab screens.
class HeroLaboDisplay : public HeapObject {
public:
    void Draw() { ++drawCount; }
    std::int32_t drawCount = 0;
};

// The hero lab mission list: done 1 when finished; choice 3 battle, 4 deck editor, 5 story, other back.
class MenuSceneHeroLaboMission : public HeroScreenBase {
public:
    MenuSceneHeroLaboMission();
    ~MenuSceneHeroLaboMission();
    MenuSceneHeroLaboMission(const MenuSceneHeroLaboMission&) = delete;
    MenuSceneHeroLaboMission& operator=(const MenuSceneHeroLaboMission&) = delete;

    HeroLaboDisplay* GetDisplay() const { return m_display.get(); } // may be null
    // Drops the display part (the part is gone while a battle is being entered).
    void ReleaseDisplay() { m_display.reset(); }

    std::int32_t done = 0;
    std::int32_t choice = 0;

private:
    struct DisplayDelete {
        void operator()(HeroLaboDisplay* display) const { delete display; }
    };
    std::unique_ptr<HeroLaboDisplay, DisplayDelete> m_display;
};

// The hero lab mission result: done 1 when finished.
class MenuSceneHeroLaboMissionResult : public HeroScreenBase {
public:
    std::int32_t done = 0;
};

// Hero data pages, constructed with their page kind (2 from the menu flow). IsFinished gives 1 once finished.
class MenuSceneHeroData : public HeapObject {
public:
    explicit MenuSceneHeroData(std::int32_t kind) : m_kind(kind) {}
    virtual ~MenuSceneHeroData();
    MenuSceneHeroData(const MenuSceneHeroData&) = delete;
    MenuSceneHeroData& operator=(const MenuSceneHeroData&) = delete;

    virtual void Update();
    virtual void Draw();
    virtual std::int32_t IsFinished() const { return finished; }

    std::int32_t GetKind() const { return m_kind; }
    std::int32_t GetFrame() const { return m_frame; }

    std::int32_t finished = 0;

private:
    std::int32_t m_kind;
    std::int32_t m_frame = 0;
};

class MenuSceneHeroRoboData : public MenuSceneHeroData {
public:
    explicit MenuSceneHeroRoboData(std::int32_t kind) : MenuSceneHeroData(kind) {}
};

} // namespace Vantor::Velk::Menu
