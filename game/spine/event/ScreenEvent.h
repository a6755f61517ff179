#pragma once
// The inner node of the event tree: a screen that holds children by name and index, keeps one of
// them current and switches from one child to another in a fixed hand-shake (enter the new child,
// ask the old one to leave, wait until the new one is ready and the old one has reported that it is
// done leaving, then terminate the old one and activate the new one). Main thread only.

#include "game/spine/event/Event.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor::System::Event {

enum class SwitchKind : int32_t {
    None = 0,
    Exit = 1,   // the current child asked to leave this whole screen; the request went to the parent
    Change = 2, // one child replaces another
};

// Implemented by a parent that turns request codes into switches (the root). A screen asks it
// before it starts an exit, so that no child starts leaving for a switch that cannot happen.
class RequestRouter {
public:
    virtual ~RequestRouter() = default;
    // True when the request names a target this router holds.
    virtual bool CanRoute(int32_t request) = 0;
};

// Concrete screens derive from ScreenEvent and from Listener; their OnNotify translates the codes
// of their children. The screen does not own its children (weak references).
class ScreenEvent : public Event {
public:
    explicit ScreenEvent(std::string name);
    ~ScreenEvent() override;

    // Appends the child and records its name -> index (a later child of the same name wins the
    // name; the earlier one stays reachable by index). An expired reference is appended unnamed.
    void AddChild(std::weak_ptr<Event> child) override;
    int64_t ChildCount() const override;
    // The child's index, or -1. An unknown name is remembered with no child, so it keeps giving -1
    // until a child of that name is added.
    int32_t FindChild(const std::string& childName) override;
    // Empty for an index out of range (-1 included) or a child that no longer exists.
    std::shared_ptr<Event> GetChild(int32_t index) override;
    // Chooses the child the next Enter enters; nothing else.
    void SetSubIndex(int32_t index) override;
    // Releases every child reference and forgets every name.
    virtual void ClearChildren();

    // The standard operations (below) as defaults; a screen overrides what it adds to.
    void Enter() override { EnterCurrent(); }
    void Activate() override { ActivateCurrent(); }
    void RequestLeave() override { LeaveCurrent(); }
    void Terminate() override { TerminateCurrent(); }
    void Update() override { UpdateSwitch(); }
    int32_t IsReady() override { return PollReady(); }

    int32_t GetCurrentIndex() const { return currentIndex; }
    int32_t GetPreviousIndex() const { return previousIndex; }
    bool IsRunning() const { return running != 0; }
    bool IsSwitching() const { return switching != 0; }
    bool IsLeaveDone() const { return leaveDone != 0; }
    SwitchKind GetSwitchKind() const { return switchKind; }
    // Requests held while a switch is in progress, in arrival order.
    const std::deque<int32_t>& GetHeldRequests() const { return heldRequests; }

protected:
    // The standard operations of a screen.

    // Enters the current child (running := 0, listens to it, Enter, state 1); an absent child is skipped.
    void EnterCurrent();
    // Activates the current child (state 3).
    void ActivateCurrent();
    // Asks the current child to leave (state 4).
    void LeaveCurrent();
    // Stops listening to the current child and terminates it (state 5). A change switch still in
    // progress also terminates its leaving child, and the switch fields and held requests are
    // cleared, so the screen can be entered again from a clean state.
    void TerminateCurrent();
    // The current child's IsReady (0 without a current child); on 1 its state := 2, running := 1.
    int32_t PollReady();
    // The per-frame step: drives a switch in progress or updates the running current child.
    void UpdateSwitch();
    // The change-switch part of UpdateSwitch: updates the leaving child, polls this screen's IsReady and
    // finishes the switch once the new child is ready and the old one has reported that it is done leaving.
    void UpdateChangeSwitch();
    // Starts a change switch to the child at the index: enters it (this screen as its listener), asks the
    // current child to leave, and marks the switch in progress.
    void BeginChange(int32_t index, const std::shared_ptr<Event>& next);
    // The end of a change switch: the leaving child is detached and terminated, then this screen
    // activates (its own Activate) and becomes active.
    void CompleteChange();
    // The child registered under the name (its index through *index), or empty with a log line when no
    // child of that name exists.
    std::shared_ptr<Event> FindRegisteredChild(const std::string& childName, int32_t* index);

    // Starts a change switch to the named child. A name this screen does not hold starts nothing
    // (the current child keeps running; logged) and gives false. The current child's own name
    // restarts it (RestartCurrent).
    bool ChangeChild(const std::string& childName);
    // Terminates the current child and enters it again, without a hand-over and without asking it
    // to leave first; the switch completes when it is ready again and leave done is set.
    void RestartCurrent();
    // Completes the switch in progress once switching has been cleared. After a change, requests
    // held meanwhile are carried out in arrival order; after an exit they are dropped (logged).
    // The root replaces it with its own completion.
    virtual void FinishSwitch();

    // False when a RequestRouter among the listeners cannot route the request; true otherwise
    // (also when no listener is a router).
    bool CanParentRoute(int32_t request);
    // Leaves this whole screen with a request to the parent: when CanParentRoute fails, nothing
    // starts (logged) and the result is false; else
    // switch kind := Exit, switching := 1, Broadcast(request), true.
    bool ExitWith(int32_t request);
    // While a switch is in progress the code is held (logged) and true is returned; the concrete
    // screen's OnNotify calls it for every code except its "done leaving" code.
    bool HoldIfSwitching(int32_t code);
    // The leaving child has finished leaving.
    void SetLeaveDone() { leaveDone = 1; }
    // The first steps of a concrete screen's OnNotify: the leave-done code sets leave done, a code
    // outside first..last is ignored (logged), and a code that arrives during a switch is held.
    // True when the code is left for the screen to act on.
    bool AcceptNotify(int32_t code, int32_t leaveDoneCode, int32_t first, int32_t last);

    // This screen as a listener (its Listener base), or null when the concrete class is none.
    Listener* SelfListener();

    int32_t currentIndex = 0;
    int32_t previousIndex = -1;
    int32_t running = 0;
    int32_t switching = 0;
    int32_t leaveDone = 0;
    SwitchKind switchKind = SwitchKind::None;
    std::vector<std::weak_ptr<Event>> children;
    std::unordered_map<std::string, int32_t> nameMap; // child name -> index + 1; 0 = no child
    std::deque<int32_t> heldRequests;
};

} // namespace Vantor::System::Event
