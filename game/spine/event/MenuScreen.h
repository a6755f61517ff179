#pragma once
// "EventMenuScreen": the screen that holds every menu leaf. It loads the menu cue sheets while it
// is entered, turns menu indexes broadcast by its leaves into switches between its children (passing
// the old child's hand-over record to the new one) and leaves for the battle, the goodbye screen or
// the debug tutorial through the root. Main thread only.

#include "game/spine/event/ScreenEvent.h"

#include <cstdint>
#include <string>

namespace Vantor::System::Event {

// The menu screen's cue sheets, in load order (sheet slot, path without extension).
struct MenuCueSheet {
    int32_t sheet;
    const char* path;
};
inline constexpr MenuCueSheet kMenuCueSheets[] = {
    {5, "resource/sound/menu/CueSheet_BBMENUVOICE_PLUS"},
    {0, "resource/sound/CueSheet_BGMmenu"},
    {4, "resource/sound/menu/CueSheet_BBMENUSE"},
};
// The sheet released when the menu screen is terminated (the others stay loaded).
constexpr int32_t kMenuReleasedCueSheet = 4;

// Where the menu screen loads and releases its cue sheets. The default is the process-wide sound
// manager (nothing when it does not exist); tests give their own.
class MenuSoundSheets {
public:
    virtual ~MenuSoundSheets() = default;
    virtual void LoadCueSheet(int32_t sheet, const std::string& path) = 0;
    virtual void ReleaseCueSheet(int32_t sheet) = 0;
};

class EventMenuScreen : public ScreenEvent, public Listener {
public:
    explicit EventMenuScreen(std::string name);
    ~EventMenuScreen() override;

    // Uses the given sheets (not owned; must outlive the screen); null restores the sound manager.
    void SetSoundSheets(MenuSoundSheets* sheets);

    // Loads the three cue sheets in table order, then enters the current child.
    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    // Releases the SE sheet (4), then terminates the current child.
    void Terminate() override;
    void Update() override;
    int32_t IsReady() override;

    // Menu indexes: 3 (the title) and 1, 31 (the main menu) change to "EventMenuAdvertiseMenu";
    // 4, 5, 44 leave with the requests 10, 11, 19; 81 is done leaving; any other 0..80 changes to
    // the table's entry. Unknown or unregistered targets start nothing (logged).
    void OnNotify(int32_t code) override;

    // The menu form of the change switch: as the standard one, but the new child receives the old
    // child's hand-over record before its Enter, and the current child's own name restarts it.
    // A name this screen does not hold starts nothing (logged; false).
    bool ChangeMenuChild(const std::string& childName);

private:
    MenuSoundSheets& Sheets();

    MenuSoundSheets* soundSheets = nullptr;
};

} // namespace Vantor::System::Event
