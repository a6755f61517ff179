#pragma once
// The online stadium scenes the wrappers create, each the least scene its wrapper needs (see
// MenuScene). The scenes taking the incoming StadiumHandOver copy it into their own record. Main
// thread only.

#include "game/menu/widgets/MenuScene.h"
#include "game/spine/event/StadiumHandOver.h"

#include <cstdint>

namespace Vantor::Velk::Menu {

// Stadium top: flag bit value 2 finished, 8 to the hero town; to-town value; selection record.
class MenuSceneStadium : public MenuScene {
public:
    // Copies the incoming record (a default record when null).
    explicit MenuSceneStadium(const StadiumHandOver* incoming);
    explicit MenuSceneStadium(const StadiumHandOver& incoming) : MenuSceneStadium(&incoming) {}
    int32_t toTown = 0;
    StadiumHandOver selection;
};

// A stadium battle page: flag bit value 2 finished, 4 to the hero town; leave value (0 = into the
// battle); its own record.
class MenuSceneStadiumPage : public MenuScene {
public:
    explicit MenuSceneStadiumPage(const StadiumHandOver* incoming);
    explicit MenuSceneStadiumPage(const StadiumHandOver& incoming) : MenuSceneStadiumPage(&incoming) {}
    int32_t leave = 0;
    StadiumHandOver handOver;
};

class MenuSceneStadiumRegularBattle : public MenuSceneStadiumPage {
public:
    using MenuSceneStadiumPage::MenuSceneStadiumPage;
};
class MenuSceneStadiumGachiBattle : public MenuSceneStadiumPage {
public:
    using MenuSceneStadiumPage::MenuSceneStadiumPage;
};
class MenuSceneStadiumTeamBattle : public MenuSceneStadiumPage {
public:
    using MenuSceneStadiumPage::MenuSceneStadiumPage;
};
class MenuSceneStadiumLimitedBattle : public MenuSceneStadiumPage {
public:
    using MenuSceneStadiumPage::MenuSceneStadiumPage;
};
class MenuSceneStadiumFriendBattle : public MenuSceneStadiumPage {
public:
    using MenuSceneStadiumPage::MenuSceneStadiumPage;
};
class MenuSceneStadiumFesBattle : public MenuSceneStadiumPage {
public:
    using MenuSceneStadiumPage::MenuSceneStadiumPage;
};
class MenuSceneStadiumLocalBattle : public MenuSceneStadiumPage {
public:
    using MenuSceneStadiumPage::MenuSceneStadiumPage;
};
class MenuSceneStadiumStampEdit : public MenuSceneStadiumPage {
public:
    using MenuSceneStadiumPage::MenuSceneStadiumPage;
};

class MenuSceneStadiumTutorial : public MenuScene {};

} // namespace Vantor::Velk::Menu
