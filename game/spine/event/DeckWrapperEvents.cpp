#include "game/spine/event/DeckWrapperEvents.h"

#include "game/data/GameDataManager.h"
#include "game/menu/deck/CardListEntry.h"
#include "game/menu/tutorial/TutorialManager.h"
#include "game/resource/MessageTable.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/MenuFlow.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Vantor::System::Event {

namespace Flow = Vantor::Velk::MenuFlow;
using Ready = SceneWrapperEvent::ReadyForm;
using EnterMode = SceneWrapperEvent::EnterMode;

namespace {

constexpr int32_t kDeckMainMenu = 1;
constexpr int32_t kCardRegist = 2;
constexpr int32_t kCreation = 46;
constexpr int32_t kMissionEditList = 48;
constexpr int32_t kMissionEditMenu = 49;
constexpr int32_t kMissionEditTutorial = 50;
constexpr int32_t kDeckEditTop = 67;
constexpr int32_t kDeckEdit = 68;
constexpr int32_t kDeckEditCardRegist = 69;
constexpr int32_t kDeckEditAccessoryRegist = 70;
constexpr int32_t kDeckEditTutorial = 71;
constexpr int32_t kReturnPrevScene = 73;

Menu::DeckEditResults& Results() {
    return Menu::DeckEditResults::Get();
}

int32_t CreationBattleKind() {
    const Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance();
    return data != nullptr ? data->GetCreationBattleKind() : 0;
}

void SetCreationBattleKind(int32_t kind) {
    if (Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance()) {
        data->SetCreationBattleKind(kind);
    }
}

// The index an active tutorial holds once its lesson is finished; none otherwise.
std::optional<int32_t> TutorialLessonIndex() {
    const Menu::TutorialManager* tutorial = Menu::TutorialManager::GetInstance();
    if (tutorial != nullptr && tutorial->active != 0 && tutorial->lessonFinished != 0) {
        return tutorial->nextMenuIndex;
    }
    return std::nullopt;
}

// Empties the current deck's card and accessory ids.
Menu::DeckRecord* ClearCurrentDeck() {
    Menu::DeckRecord* deck = Menu::GetCurrentDeck(0);
    if (deck != nullptr) {
        deck->cards.fill(-1);
        for (auto& group : deck->accessories) {
            group.fill(-1);
        }
    }
    return deck;
}

void ResetPerPlayState() {
    if (Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance()) {
        system->ResetSession();
    }
}

} // namespace

// --- deck editor ------------------------------------------------------------------------------------------------

void EventMenuDeckEditTop::OnActivate() {
    if (scene) {
        scene->Start();
    }
    if (Flow::SavedDeckMode == 7 || Flow::DeckMode == 3) {
        Flow::SavedDeckMode = Flow::DeckMode;
    }
}

std::optional<int32_t> EventMenuDeckEditTop::Decide() {
    const int32_t choice = Results().deckTopChoice;
    if (choice == 1 || choice == 2) {
        Flow::SavedDeckMode = Flow::DeckMode;
        Flow::DeckMode = choice == 1 ? 1 : 0;
        Flow::DeckSlot = choice == 1 ? 0 : 1;
        Flow::SelectedDeck = Menu::GetSelectedDeckIndex();
        Flow::DeckEditReturn = 0;
        return kDeckEdit;
    }
    if (choice == 3) {
        Flow::DeckTutorial = 1;
        Flow::DeckTutorialDeck = 1;
        if (Menu::DeckRecord* deck = ClearCurrentDeck()) {
            deck->name.fill(0);
        }
        return kDeckEditTutorial;
    }
    if (choice == 4) {
        if (Flow::DeckTutorial != 0) {
            return Flow::DeckTutorialDeck != 0 ? std::optional<int32_t>(kDeckEditTutorial) : std::nullopt;
        }
        Flow::DeckMode = Flow::SavedDeckMode;
        return Flow::DeckTopToCardRegist == 1 ? kCardRegist : kReturnPrevScene;
    }
    return std::nullopt;
}

std::optional<int32_t> EventMenuDeckEdit::Decide() {
    if (const std::optional<int32_t> lesson = TutorialLessonIndex()) {
        return lesson;
    }
    switch (Results().deckEditExitKind) {
    case 1:
        Flow::CardRegistReturn = 0;
        return kDeckEditCardRegist;
    case 2:
        return kDeckEditAccessoryRegist;
    case 3:
        Flow::DeckSlotBeforeEdit = Flow::DeckSlot;
        Flow::DeckEdited = 0;
        switch (Flow::DeckEditReturn) {
        case 0:
            if (CreationBattleKind() != 0) {
                Flow::DeckMode = 3;
                return kCardRegist;
            }
            return kDeckEditTop;
        case 1:
            return kCardRegist;
        case 2:
            return kMissionEditMenu;
        default:
            return std::nullopt;
        }
    case 4:
        Flow::DeckEdited = 0;
        if (Flow::DeckTutorial != 0) {
            return Flow::DeckTutorialDeck != 0 ? kDeckEditTutorial : kDeckEditTop;
        }
        switch (Flow::DeckEditReturn) {
        case 0:
            if (CreationBattleKind() != 0) {
                Flow::DeckMode = 3;
            }
            return kDeckEditTop;
        case 1:
            return kCardRegist;
        case 2:
            return kMissionEditMenu;
        case 3:
            return 75;
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

std::optional<int32_t> EventMenuDeckEditCardRegist::Decide() {
    if (const std::optional<int32_t> lesson = TutorialLessonIndex()) {
        return lesson;
    }
    if (Flow::DeckTutorial != 0) {
        if (Results().cardRegistExit == 2) {
            return kDeckEdit;
        }
        return Flow::DeckTutorialDeck != 0 ? kDeckEditTutorial : kDeckEditTop;
    }
    switch (Flow::CardRegistReturn) {
    case 0:
        return kDeckEdit;
    case 1:
        return kCardRegist;
    case 2:
        return kMissionEditMenu;
    default:
        return std::nullopt;
    }
}

std::optional<int32_t> EventMenuDeckEditAccessoryRegist::Decide() {
    if (Flow::DeckTutorial != 0 && Results().accessoryRegistExit == 3) {
        return Flow::DeckTutorialDeck != 0 ? kDeckEditTutorial : kDeckEditTop;
    }
    return kDeckEdit;
}

std::optional<int32_t> EventMenuDeckEditTutorial::Decide() {
    static constexpr int32_t kLessonIndex[8] = {67, 68, 69, 69, 68, 70, 68, 68};
    static constexpr int32_t kLessonCards[6] = {11613, 10415, 10004, 11408, 11354, 10727};
    const int32_t lesson = Results().tutorialLessonChoice;
    if (lesson >= 1 && lesson <= 8) {
        const int32_t step = lesson - 1;
        Flow::DeckTutorialLesson = step;
        Flow::DeckTutorial = 1;
        Flow::DeckTutorialDeck = 1;
        Flow::DeckMode = 1;
        Flow::DeckSlot = 0;
        Menu::DeckRecord* deck = ClearCurrentDeck();
        if (deck != nullptr && step >= 3) {
            // The first card is the player's avatar card.
            Menu::CardListEntry avatar;
            avatar.ConstructForAvatar();
            deck->cards[0] = avatar.cardId;
            for (size_t index = 0; index < 6; ++index) {
                deck->cards[index + 1] = kLessonCards[index];
            }
            if (step >= 5) {
                deck->accessories[0][0] = 4001;
            }
            if (step >= 7 && deck->name[0] == '\0') {
                // The card-menu text 2 followed by "01", cut to fit the name field with its terminator.
                const std::string name = Vantor::Velk::GetCardMenuText(2) + "01";
                const size_t length = std::min(name.size(), deck->name.size() - 1);
                std::copy_n(name.data(), length, deck->name.data());
                deck->name[length] = '\0';
            }
        }
        return kLessonIndex[step];
    }
    if (lesson == 9) {
        Flow::DeckTutorialLesson = 0;
        Flow::DeckTutorial = 0;
        Flow::DeckTutorialDeck = 0;
        return kDeckEditTop;
    }
    return std::nullopt;
}

// --- creation ---------------------------------------------------------------------------------------------------

EventMenuCreation::EventMenuCreation(std::string name)
    : MenuSceneWrapper(std::move(name), {EnterMode::Keep, Ready::Scene, false}) {}

std::optional<int32_t> EventMenuCreation::Decide() {
    switch (scene->Choice()) {
    case 1:
        return 47;
    case 2:
        return kMissionEditList;
    case 3:
        return 51;
    case 4:
        return 57;
    case 5:
        return 59;
    case 6:
        SetCreationBattleKind(0);
        if (Flow::CreationReturn == 1) {
            return kReturnPrevScene;
        }
        return Flow::CreationReturn == 2 ? 61 : kDeckMainMenu;
    default:
        return kDeckMainMenu;
    }
}

EventMenuCardEdit::EventMenuCardEdit(std::string name)
    : MenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Scene, false}) {}

std::optional<int32_t> EventMenuCardEdit::Decide() {
    return scene->exit == 1 ? std::optional<int32_t>(kCreation) : std::nullopt;
}

EventMenuCreationReward::EventMenuCreationReward(std::string name)
    : StartedMenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Loaded, false}) {}

// --- mission editor ---------------------------------------------------------------------------------------------

EventMenuMissionEditList::EventMenuMissionEditList(std::string name)
    : StartedMenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Loaded, false}) {}

std::optional<int32_t> EventMenuMissionEditList::Decide() {
    if (scene->back != 0) {
        return kCreation;
    }
    return scene->tutorial != 0 ? kMissionEditTutorial : kMissionEditMenu;
}

EventMenuMissionEditMenu::EventMenuMissionEditMenu(std::string name)
    : StartedMenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Always, false}) {}

void EventMenuMissionEditMenu::Update() {
    if (!scene) {
        return;
    }
    if (started == 0) {
        if (scene->CanBegin() != 0) {
            scene->Begin();
            started = 1;
        }
        return;
    }
    SceneWrapperEvent::Update();
}

std::optional<int32_t> EventMenuMissionEditMenu::Decide() {
    const Menu::TutorialManager* tutorial = Menu::TutorialManager::GetInstance();
    if (tutorial != nullptr && tutorial->active != 0 &&
        (tutorial->lessonFinished != 0 || tutorial->StepCount() == 0 ||
         static_cast<size_t>(tutorial->stepIndex) >= tutorial->StepCount())) {
        return tutorial->nextMenuIndex;
    }
    switch (scene->Choice()) {
    case 1:
        Flow::DeckMode = 3;
        Flow::DeckEditReturn = 2;
        return kDeckEditCardRegist;
    case 2:
        Flow::DeckMode = 3;
        Flow::DeckEditReturn = 2;
        return kDeckEditAccessoryRegist;
    case 3:
        Flow::DeckMode = 3;
        Flow::ReturnAfterBattle = kMissionEditMenu;
        return kCardRegist;
    default:
        return kMissionEditList;
    }
}

void EventMenuMissionEditMenu::AfterBroadcast() {
    // The scene may be gone when the index restarted this wrapper.
    if (!scene || (scene->flags & Menu::MenuScene::kFlagBit2) == 0) {
        ResetPerPlayState();
    }
}

EventMenuMissionEditTutorial::EventMenuMissionEditTutorial(std::string name)
    : StartedMenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Loaded, false}) {}

std::optional<int32_t> EventMenuMissionEditTutorial::Decide() {
    return scene->result >= 2 && scene->result <= 8 ? kMissionEditMenu : kMissionEditList;
}

} // namespace Vantor::System::Event
