#pragma once
// Scene wrappers of the title menu, the avatar screens, the options, the hero town, the story, the hero lab and
// hero data screens, the shop and a few single-purpose events. Main thread only.

#include "game/menu/login/LoginScenes.h"
#include "game/menu/reward/MenuSceneTeamBattleResult.h"
#include "game/menu/shop/ShopScenes.h"
#include "game/menu/title/MenuSceneMainMenu.h"
#include "game/menu/title/TitleScenes.h"
#include "game/menu/storystep/MenuSceneStory.h"
#include "game/menu/town/TownScenes.h"
#include "game/spine/event/MenuSceneWrapper.h"

#include <cstdint>
#include <string>

namespace Vantor::System::Event {

namespace Menu = Vantor::Velk::Menu;

// Title menu (index 32), the first leaf the game enters. Offers its hand-over code (32 once its scene finished).
class EventMenuAdvertiseMenu : public MenuSceneWrapper<Menu::Advertise::MenuSceneMainMenu> {
public:
    explicit EventMenuAdvertiseMenu(std::string name = "EventMenuAdvertiseMenu");
    HandOverRecord* GetHandOver() override { return &handOverCode; }
    int32_t GetHandOverCode() const { return handOverCode; }

protected:
    bool IsSceneFinished() override { return scene->IsFinishedChoice() != 0; }
    void OnActivate() override;
    std::optional<int32_t> Decide() override;

private:
    int32_t handOverCode = -1;
};

// Avatar slot selection (77).
class EventMenuAvatarSelect : public SceneWrapperOf<Menu::MenuSceneAvatarSelect> {
public:
    explicit EventMenuAvatarSelect(std::string name = "EventMenuAvatarSelect");

protected:
    void StepScene() override;
    bool IsSceneFinished() override;
    std::optional<int32_t> Decide() override;
};

// Second avatar creation (78).
class EventMenuSecondAvatarCreate : public SceneWrapperOf<Menu::MenuSceneSecondAvatarCreate> {
public:
    explicit EventMenuSecondAvatarCreate(std::string name = "EventMenuSecondAvatarCreate");

protected:
    void StepScene() override;
    bool IsSceneFinished() override { return scene->step == Menu::MenuSceneSecondAvatarCreate::kStepFinished; }
    std::optional<int32_t> Decide() override { return scene->result == 1 ? 19 : 77; }
};

// New game (72).
class EventMenuNewGame : public SceneWrapperOf<Menu::MenuSceneNewGame> {
public:
    explicit EventMenuNewGame(std::string name = "EventMenuNewGame");

protected:
    void StepScene() override;
    bool IsSceneFinished() override { return scene->IsFinished(); }
    std::optional<int32_t> Decide() override { return scene->result == 1 ? 31 : 61; }
};

// Licence collection (65).
class EventMenuBattleCollection : public SceneWrapperOf<Menu::MenuSceneBattleCollection> {
public:
    explicit EventMenuBattleCollection(std::string name = "EventMenuBattleCollection");

protected:
    void StepScene() override;
    bool IsSceneFinished() override { return Menu::IsIdle(*scene); }
    std::optional<int32_t> Decide() override { return 73; }
};

// Options (79): returns to the title when entered from it (hand-over code 32), else to the main menu.
class EventMenuOption : public MenuSceneWrapper<Menu::MenuSceneOption> {
public:
    explicit EventMenuOption(std::string name = "EventMenuOption");
    // Copies the hand-over code; null gives -1.
    void SetHandOver(HandOverRecord* record) override;
    int32_t GetHandOverCode() const { return handOverCode; }

protected:
    void OnActivate() override { StartScene(0); }
    std::optional<int32_t> Decide() override { return handOverCode == 32 ? 32 : 1; }

private:
    int32_t handOverCode = -1;
};

// Developer test menu (registered, linked nowhere).
class EventMenuTestMenu : public MenuSceneWrapper<Menu::MenuSceneTestMenu> {
public:
    explicit EventMenuTestMenu(std::string name = "EventMenuTestMenu");

protected:
    bool IsSceneFinished() override { return scene->done == 1; }
    int32_t SceneReady() override { return scene->IsReadyWith(0); }
    std::optional<int32_t> Decide() override;
};

// Hero town (60), a hub: records itself as the return source and keeps its caches for screens that come back.
class EventMenuHeroTown : public SceneWrapperOf<Menu::MenuSceneHeroTown> {
public:
    explicit EventMenuHeroTown(std::string name = "EventMenuHeroTown");
    int32_t GetReleaseCaches() const { return releaseCaches; }

protected:
    void OnEnter() override;
    void OnActivate() override;
    void OnTerminate() override;
    int32_t SceneReady() override { return scene->IsReady(); }
    bool IsSceneFinished() override { return scene->finished == 1; }
    std::optional<int32_t> Decide() override;

private:
    int32_t releaseCaches = 1;
};

// Story (61), a hub; a story step may request an early switch while the story keeps running.
class EventMenuStory : public SceneWrapperOf<Menu::MenuSceneStory> {
public:
    explicit EventMenuStory(std::string name = "EventMenuStory");
    void Update() override;
    int32_t IsReady() override;
    bool HasSentEarly() const { return earlyRequest != 0; }

protected:
    void OnActivate() override;
    void OnTerminate() override { earlyRequest = 0; }
    bool IsSceneFinished() override { return scene->finished == 1; }
    std::optional<int32_t> Decide() override;

private:
    int32_t earlyRequest = 0;
};

// Way back to the hub recorded in MenuFlow::ReturnSource (73); no scene.
class EventMenuReturnPrevScene : public LeafEvent {
public:
    explicit EventMenuReturnPrevScene(std::string name = "EventMenuReturnPrevScene");
    void Enter() override {}
    void Activate() override { sent = 0; }
    void RequestLeave() override {}
    void Terminate() override {}
    void Update() override;
    int32_t IsReady() override { return 1; }

private:
    uint8_t sent = 0;
};

// Hero switch among friend avatars (62).
class EventMenuFriend : public SceneWrapperOf<Menu::MenuSceneFriend> {
public:
    explicit EventMenuFriend(std::string name = "EventMenuFriend");

protected:
    void StepScene() override;
    bool IsSceneFinished() override { return scene->stepState == Menu::MenuSceneFriend::kFinishedStep; }
    std::optional<int32_t> Decide() override { return 73; }
};

// Hero lab mission list (75).
class EventMenuHeroLaboMission : public SceneWrapperOf<Menu::MenuSceneHeroLaboMission> {
public:
    explicit EventMenuHeroLaboMission(std::string name = "EventMenuHeroLaboMission");

protected:
    void StepScene() override;
    bool IsSceneFinished() override { return scene->done == 1; }
    std::optional<int32_t> Decide() override;
};

// Hero lab mission result (76).
class EventMenuHeroLaboMissionResult : public SceneWrapperOf<Menu::MenuSceneHeroLaboMissionResult> {
public:
    explicit EventMenuHeroLaboMissionResult(std::string name = "EventMenuHeroLaboMissionResult");

protected:
    bool IsSceneFinished() override { return scene->done == 1; }
    std::optional<int32_t> Decide() override { return 75; }
};

// Hero data (63) and robot data (64), constructed with the page kind 2.
class EventMenuHeroData : public SceneWrapperOf<Menu::MenuSceneHeroData> {
public:
    explicit EventMenuHeroData(std::string name = "EventMenuHeroData");

protected:
    Menu::MenuSceneHeroData* NewScene() override { return new Menu::MenuSceneHeroData(2); }
    bool IsSceneFinished() override { return scene->IsFinished() == 1; }
    std::optional<int32_t> Decide() override { return 73; }
};

class EventMenuHeroRoboData : public SceneWrapperOf<Menu::MenuSceneHeroRoboData> {
public:
    explicit EventMenuHeroRoboData(std::string name = "EventMenuHeroRoboData");

protected:
    Menu::MenuSceneHeroRoboData* NewScene() override { return new Menu::MenuSceneHeroRoboData(2); }
    bool IsSceneFinished() override { return scene->IsFinished() == 1; }
    std::optional<int32_t> Decide() override { return 73; }
};

// Owned items (66): the scene made with the page kind 2; back to the previous scene when it is left.
class EventMenuOwnItem : public SceneWrapperOf<Menu::MenuSceneOwnItem> {
public:
    explicit EventMenuOwnItem(std::string name = "EventMenuOwnItem");

protected:
    Menu::MenuSceneOwnItem* NewScene() override { return new Menu::MenuSceneOwnItem(2); }
    bool IsSceneFinished() override { return scene->IsFinished() == 1; }
    std::optional<int32_t> Decide() override { return 73; }
};

// Shop (74): the scene's update, then its display part's draw when present; back to the previous scene.
class EventMenuShop : public SceneWrapperOf<Menu::MenuSceneShopBuy> {
public:
    explicit EventMenuShop(std::string name = "EventMenuShop");

protected:
    void StepScene() override;
    bool IsSceneFinished() override { return scene->done == 1; }
    std::optional<int32_t> Decide() override { return 73; }
};

// Team battle result (45): started on Activate; to the main menu once finished.
class EventMenuTeamBattleResult : public StartedMenuSceneWrapper<Menu::MenuSceneTeamBattleResult> {
public:
    explicit EventMenuTeamBattleResult(std::string name = "EventMenuTeamBattleResult");

protected:
    std::optional<int32_t> Decide() override { return 1; }
};

// Cooperation battle set-up (80): counts the cooperation battle, leaves for the battle (4), then sends 81 every
// frame until terminated. No scene.
class EventMenuCooperateBattleSetup : public LeafEvent {
public:
    explicit EventMenuCooperateBattleSetup(std::string name = "EventMenuCooperateBattleSetup");
    void Enter() override { state = 0; }
    void Activate() override { state = 0; }
    void RequestLeave() override {}
    void Terminate() override { state = 0; }
    void Update() override;
    int32_t IsReady() override { return 1; }

private:
    int32_t state = 0;
};

} // namespace Vantor::System::Event
