#pragma once
// The title menu scene ("EventMenuAdvertiseMenu"): ready once the named resource registry has no
// package loading; finished when the player has chosen an item (Choose), which it writes to
// MenuFlow::TitleChoice: 1 new game, 2 avatar select, 3 options, other = main menu. Construction reads
// and clears MenuFlow::ToTitle and makes sure the registry holds the three shared menu sprite sheets
// (so the scene is ready once they are loaded). Each update also runs the screen fade and the layout
// animations; drawing is the menu scene's. Main thread only.

#include "game/menu/widgets/MenuScene.h"

#include <cstdint>

namespace Vantor::Velk::Menu::Advertise {

class MenuSceneMainMenu : public MenuScene {
public:
    static constexpr int32_t kChoiceNone = 0;
    static constexpr int32_t kChoiceNewGame = 1;
    static constexpr int32_t kChoiceAvatarSelect = 2;
    static constexpr int32_t kChoiceOptions = 3;

    MenuSceneMainMenu();

    void Update() override;

    // The player's choice: finishes the scene with it (the first choice counts).
    void Choose(int32_t choice);
    // Non-zero when the player has chosen.
    int32_t IsFinishedChoice() const { return IsFinished() ? 1 : 0; }
    int32_t Choice() const { return result; }
    // True when the scene was entered coming back from a game screen (MenuFlow::ToTitle was 1).
    bool CameBack() const { return m_cameBack; }

private:
    bool m_cameBack = false;
};

} // namespace Vantor::Velk::Menu::Advertise
