#pragma once
// Scene wrappers of the deck editor, the card and mission creation top, the card editor and the mission editor.
// Main thread only.

#include "game/menu/cardedit/CardEditScenes.h"
#include "game/menu/deck/DeckEditScenes.h"
#include "game/menu/missionedit/MissionEditScenes.h"
#include "game/spine/event/MenuSceneWrapper.h"

#include <cstdint>
#include <string>

namespace Vantor::System::Event {

namespace Menu = Vantor::Velk::Menu;

// The deck editor pages: started on Activate, ready by the page's own query, finished by its finished query.
template <class Scene> class DeckEditWrapper : public SceneWrapperOf<Scene> {
public:
    explicit DeckEditWrapper(std::string name)
        : SceneWrapperOf<Scene>(std::move(name),
                                {SceneWrapperEvent::EnterMode::Replace, SceneWrapperEvent::ReadyForm::Scene, false}) {}

protected:
    void OnActivate() override {
        if (this->scene) {
            this->scene->Start();
        }
    }
    int32_t SceneReady() override { return this->scene->IsReady(); }
    bool IsSceneFinished() override { return this->scene->IsFinished() == 1; }
};

class EventMenuDeckEditTop : public DeckEditWrapper<Menu::MenuSceneDeckEditTop> {
public:
    explicit EventMenuDeckEditTop(std::string name = "EventMenuDeckEditTop") : DeckEditWrapper(std::move(name)) {}

protected:
    void OnActivate() override;
    std::optional<int32_t> Decide() override;
};

class EventMenuDeckEdit : public DeckEditWrapper<Menu::MenuSceneDeckEdit> {
public:
    explicit EventMenuDeckEdit(std::string name = "EventMenuDeckEdit") : DeckEditWrapper(std::move(name)) {}

protected:
    Menu::MenuSceneDeckEdit* NewScene() override { return new Menu::MenuSceneDeckEdit(0, 1); }
    std::optional<int32_t> Decide() override;
};

class EventMenuDeckEditCardRegist : public DeckEditWrapper<Menu::MenuSceneDeckEditCardRegist> {
public:
    explicit EventMenuDeckEditCardRegist(std::string name = "EventMenuDeckEditCardRegist")
        : DeckEditWrapper(std::move(name)) {}

protected:
    Menu::MenuSceneDeckEditCardRegist* NewScene() override { return new Menu::MenuSceneDeckEditCardRegist(0); }
    std::optional<int32_t> Decide() override;
};

class EventMenuDeckEditAccessoryRegist : public DeckEditWrapper<Menu::MenuSceneDeckEditAccessoryRegist> {
public:
    explicit EventMenuDeckEditAccessoryRegist(std::string name = "EventMenuDeckEditAccessoryRegist")
        : DeckEditWrapper(std::move(name)) {}

protected:
    std::optional<int32_t> Decide() override;
};

class EventMenuDeckEditTutorial : public DeckEditWrapper<Menu::MenuSceneDeckEditTutorial> {
public:
    explicit EventMenuDeckEditTutorial(std::string name = "EventMenuDeckEditTutorial")
        : DeckEditWrapper(std::move(name)) {}

protected:
    std::optional<int32_t> Decide() override;
};

// Creation top (46): keeps its scene across visits.
class EventMenuCreation : public MenuSceneWrapper<Menu::MenuSceneCreation> {
public:
    explicit EventMenuCreation(std::string name = "EventMenuCreation");

protected:
    void OnActivate() override { nextSent = 0; }
    std::optional<int32_t> Decide() override;
};

class EventMenuCardEdit : public MenuSceneWrapper<Menu::MenuSceneCardEdit> {
public:
    explicit EventMenuCardEdit(std::string name = "EventMenuCardEdit");

protected:
    bool IsSceneFinished() override { return scene->done == 1; }
    std::optional<int32_t> Decide() override;
};

class EventMenuCreationReward : public StartedMenuSceneWrapper<Menu::MenuSceneCreationReward> {
public:
    explicit EventMenuCreationReward(std::string name = "EventMenuCreationReward");

protected:
    std::optional<int32_t> Decide() override { return 46; }
};

class EventMenuMissionEditList : public StartedMenuSceneWrapper<Menu::MenuSceneMissionEditList> {
public:
    explicit EventMenuMissionEditList(std::string name = "EventMenuMissionEditList");

protected:
    std::optional<int32_t> Decide() override;
};

// Mission edit menu (49): starts in two phases (the scene is begun once it can begin).
class EventMenuMissionEditMenu : public StartedMenuSceneWrapper<Menu::MenuSceneMissionEditMenu> {
public:
    explicit EventMenuMissionEditMenu(std::string name = "EventMenuMissionEditMenu");
    void Update() override;
    bool IsBegun() const { return started != 0; }

protected:
    void OnEnter() override { started = 0; }
    std::optional<int32_t> Decide() override;
    void AfterBroadcast() override;

private:
    int32_t started = 0;
};

class EventMenuMissionEditTutorial : public StartedMenuSceneWrapper<Menu::MenuSceneMissionEditTutorial> {
public:
    explicit EventMenuMissionEditTutorial(std::string name = "EventMenuMissionEditTutorial");

protected:
    std::optional<int32_t> Decide() override;
};

} // namespace Vantor::System::Event
