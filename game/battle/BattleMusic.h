#pragma once
// The battle's music and button guide as the flow scenes start them. Main thread only.

namespace Vantor::Velk {

// The battle's first and second music and the battle's button guide bar.
void PlayBattleBgm();
void PlayBattleSecondBgm();
void SetUpBattleGuideBar();

} // namespace Vantor::Velk
