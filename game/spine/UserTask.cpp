#include "game/spine/UserTask.h"

#include "game/spine/DefaultCameraHolder.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/graphics/GameShaderPack.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/data/GameDataManager.h"
#include "game/data/KeyBindings.h"
#include "game/data/GraphicsQualitySettings.h"
#include "game/data/SaveDataManager.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "game/resource/form/FormFlagRegistry.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/model/CharacterAura.h"
#include "game/spine/GameRoot.h"
#include "game/spine/GameSystem.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kLogChannel = "Game";
// The exit code of a start-up that cannot open a required file ("Can not open file.").
constexpr int32_t kRequiredFileFailed = -7;

// A required start-up file failed: the application ends with -7 and the task stops (its callback
// is cleared, so nothing waits on the file any more).
void FailStartup(GameRoot& root, TaskHolder* task, const char* what) {
    LogPrint(kLogChannel, "start-up: %s could not be loaded", what);
    if (Application* application = Application::GetInstance()) {
        application->RequestExit(kRequiredFileFailed);
    }
    if (root.userTaskSystem != nullptr) {
        root.userTaskSystem->SetTaskCallback(task, nullptr);
    }
}

// The wait conditions, in order. 1 when all hold, 0 while waiting, -1 after a failure.
int32_t CheckStartupFiles(GameRoot& root, TaskHolder* task) {
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    if (table == nullptr) {
        FailStartup(root, task, "the battle tables");
        return -1;
    }
    if (!table->IsLoaded()) {
        if (table->HasFailed()) {
            FailStartup(root, task, "the battle tables");
            return -1;
        }
        return 0;
    }
    if (root.shaderPack != nullptr && root.shaderPack->IsReady() == 0) {
        if (root.shaderPack->IsFailed()) {
            FailStartup(root, task, "the shader pack");
            return -1;
        }
        return 0;
    }
    // The shader pack is built: the shared default camera can be made.
    if (root.defaultCamera != nullptr && root.defaultCamera->GetCamera() == nullptr) {
        root.defaultCamera->CreateCamera();
    }
    if (root.gameData != nullptr && !root.gameData->IsReady()) {
        return 0;
    }
    if (root.resourceRegistry != nullptr && root.resourceRegistry->PendingCount() != 0) {
        return 0;
    }
    if (root.saveManager != nullptr && root.saveManager->IsSaving()) {
        return 0;
    }
    // The input icons are optional: a failed file counts as finished.
    if (root.inputBindings != nullptr) {
        Menu::InputIconSprites& icons = root.inputBindings->IconSprites();
        if (icons.HasFile() && !icons.IsFinished()) {
            return 0;
        }
    }
    return 1;
}

} // namespace

void UserTask(void* context, TaskHolder* task) {
    GameRoot& root = *static_cast<GameRoot*>(context);
    if (CheckStartupFiles(root, task) <= 0) {
        return;
    }

    BattleResourceTable* table = BattleResourceTable::GetInstance();
    if (!table->Relocate()) {
        FailStartup(root, task, "the battle tables");
        return;
    }
    for (int32_t category = 0; category < 13; ++category) {
        for (int32_t slot = 0; slot < kBattleSlotCounts[category]; ++slot) {
            table->LoadSlot(category, slot);
        }
    }

    if (root.gameData != nullptr) {
        root.gameData->FinishStartupLoad();
    }
    if (root.inputBindings != nullptr) {
        Menu::InputIconSprites& icons = root.inputBindings->IconSprites();
        if (icons.IsLoaded()) {
            icons.AcquireTextureSet();
        }
        // The save data is loaded by now.
        root.inputBindings->LoadFromSave();
    }

    ApplyGraphicsQualitySettings(root.postEffects);
    // Auras are off while the low texture level is chosen.
    AuraSwitch() = HighTextureQuality ? 1 : 0;

    root.InstallEventTree();
    if (root.shaderPack != nullptr) {
        RegisterFormFlagHandlers();
    }
    if (root.gameSystem != nullptr) {
        GameSystemStartLinks links;
        links.hardwareValue = GameSystem::ReadHardwareValue();
        root.gameSystem->Start(links);
    }
    if (root.userTaskSystem != nullptr) {
        root.userTaskSystem->SetTaskCallback(task, MakeTaskCallback(&root, &FinishUserTask));
    }
}

void FinishUserTask(void* context, TaskHolder* task) {
    GameRoot& root = *static_cast<GameRoot*>(context);
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    if (table == nullptr) {
        return;
    }
    if (!table->AreAllSlotsLoaded()) {
        if (table->HasFailedSlot()) {
            FailStartup(root, task, "a battle resource file");
        }
        return;
    }
    if (root.userTaskSystem != nullptr) {
        root.userTaskSystem->SetTaskCallback(task, nullptr);
    }
    TaskSystem::ReleaseHandle(&root.userTask);
}

} // namespace Vantor::Velk
