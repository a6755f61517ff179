#pragma once
// "EventRoot", the top of the event tree. Its children are the screens; it keeps one current and
// switches between them when a screen broadcasts a request code. It also forces the interrupt
// screen on a cabinet error and releases the shared menu sprite packages at shutdown.
// Main thread only.

#include "game/spine/event/ScreenEvent.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Vantor::System::Event {

// Request codes (the argument of the root's OnNotify).
enum class RootRequest : int32_t {
    PlatformBoot = 0,
    PlatformTestmode = 1,
    PlatformError = 2,
    PlatformCommunicating = 3,
    PlatformRestart = 4,
    PlatformUpdate = 5,
    Title = 6,
    MenuSelect = 7,
    OrvicardLoad = 8,
    Versus = 9,
    Battle = 10,
    ByeBye = 11,
    MenuAfterBattle = 12,
    CardRegist = 13,
    Ranking = 14,
    TitleOrvicardLoad = 15,
    MainMenu = 16,
    MissionSelect = 17,
    Stadium = 18,
    DebugTutorialBattle = 19,
    MenuAfterBattleReset = 20,
    InterruptTestmode = 21,
    InterruptError = 22,
    LeaveDone = 23,
};

// What the root reads and writes outside the event tree: the cabinet's interrupt state, the
// next-menu choices after a battle, the new-play reset and the shared menu sprite packages. The
// game's own implementation is StandardRootEventServices; tests give their own.
class RootEventServices {
public:
    virtual ~RootEventServices() = default;

    // The hardware input's test-mode flag.
    virtual bool IsTestMode() = 0;
    // The hardware input's interrupt flag.
    virtual bool GetInterruptFlag() = 0;
    virtual void SetInterruptFlag(bool value) = 0;
    // Whether the hardware input has its system board, and that board's system state.
    virtual bool HasSystemBoard() = 0;
    virtual int32_t GetSystemState() = 0;
    virtual void SetSystemState(int32_t state) = 0;
    // The error reporter's HasError.
    virtual bool HasError() = 0;
    // The I/O board's "Test" button (row 1).
    virtual bool IsTestButtonDown() = 0;

    // The menu index after a battle that ended normally; a value of 82 or more means no choice.
    virtual uint32_t SelectMenuAfterBattle() = 0;
    // The menu index after a battle left through the reset path (called after BeginNewPlay).
    virtual uint32_t SelectMenuAfterBattleReset() = 0;
    // Begins a new play: resets the session selection and the game system's session state.
    virtual void BeginNewPlay() = 0;

    // Releases the three shared menu sprite packages of the named resource registry, in the order
    // "Menu/sprite/menu_sprite", "Menu/sprite/menu_sprite_cmn", "common/sprite/common_sprite_win",
    // and sets their ids to -1.
    virtual void ReleaseMenuSprites() = 0;
};

// The game's services: the process-wide hardware input, game system and named resource registry
// where they exist; each query answers its neutral value (no test mode, no error, no board, no
// menu choice) when its service is absent. One process-wide instance.
RootEventServices& StandardRootEventServices();

class EventRoot : public ScreenEvent, public Listener, public RequestRouter {
public:
    // The root is created under the name "EventRoot" by the registry; services default to
    // StandardRootEventServices().
    explicit EventRoot(std::string name);
    ~EventRoot() override;

    // Uses the given services (not owned; must outlive the root); null restores the standard ones.
    void SetServices(RootEventServices* services);

    // Enters the current screen (listening to it); running := 0.
    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    // Terminates every screen in index order, then releases the shared menu sprite packages.
    void Terminate() override;
    // The interrupt check, then the switch in progress or the current screen (state 3 or more).
    void Update() override;
    int32_t IsReady() override;

    // The request codes 0..23; others are ignored. A request that names a screen or event this root
    // does not hold starts nothing (logged). A request that arrives during a switch is held and
    // carried out once that switch has completed.
    void OnNotify(int32_t code) override;
    // True when the request code names a screen and an event this root holds. Codes 12 and 20 need
    // only the menu screen: their event is chosen when they are carried out (the choice changes the
    // play state, so it is made once).
    bool CanRoute(int32_t request) override;

    // Switches to the screen with the event as its current child. A target this root does not hold
    // starts nothing (logged; false). The current screen's own name re-enters it with the new event.
    bool ChangeChild(const std::string& screenName, const std::string& eventName);
    // Completes the switch in progress once switching has been cleared, then carries out held requests.
    void FinishSwitch() override;
    // The forced switches to the interrupt screen on a cabinet error and, after it, on the test button.
    void CheckInterrupt();

    bool IsLogoShown() const { return logoShown; }
    size_t HeldRootRequestCount() const { return held.size(); }

private:
    struct Target {
        std::string screen;
        std::string event;
    };
    struct HeldRequest {
        int32_t code = -1; // a request code, or -1 for a forced interrupt switch
        Target target;     // the interrupt switch's target
    };

    RootEventServices& Services();
    // The screen and event of a request code, with the title and main-menu requests led to the
    // title menu; empty names when the code has no target. Only when carryOut is set: the side
    // effects of codes 6, 12 and 20 (the logo flag, the next-menu choice, the new play), and the
    // events of 12 and 20.
    Target ResolveRequest(int32_t code, bool carryOut);
    bool HoldsTarget(const Target& target);
    bool StartSwitch(const Target& target);
    void CarryOutHeld();

    RootEventServices* services = nullptr;
    bool logoShown = false;
    std::deque<HeldRequest> held;
};

} // namespace Vantor::System::Event
