#pragma once
// The scenes of the login and avatar family, each the least scene its wrapper needs (see MenuScene):
// they become ready when no package is loading and finish when the player decides. Main thread only.

#include "game/menu/widgets/MenuScene.h"
#include "game/menu/widgets/StatePart.h"

#include <cstdint>
#include <memory>

namespace Vantor::Velk::Menu {

// Avatar creation: mode 0 a new avatar, mode 1 the take-over of an existing licence.
class MenuSceneAvatarCreate {
public:
    class Impl : public MenuScene {
    public:
        explicit Impl(int32_t mode) : m_mode(mode) {}
        int32_t Mode() const { return m_mode; }
        // Flags: bit value 2 = finished.
        uint32_t Flags() const { return flags; }

    private:
        int32_t m_mode;
    };
};

// Licence card load: 0 from the menu, 1 from the title. Result 1 new avatar, 2 take over, 3 back to the
// title, other continue.
class MenuSceneOrvicardLoad : public MenuScene {
public:
    explicit MenuSceneOrvicardLoad(int32_t fromTitle) : m_fromTitle(fromTitle) {}
    int32_t FromTitle() const { return m_fromTitle; }

private:
    int32_t m_fromTitle;
};

// Card registration: bit value 8 = result ready, bit value 2 = finished; result 0 to 12.
class MenuSceneCardRegist : public MenuScene {};

class MenuSceneHeroLicense : public MenuScene {
public:
    int32_t Result() const { return result; }
};

// Avatar select: the body holds the step state (finished at 14) and the choice.
class MenuSceneAvatarSelect {
public:
    static constexpr int32_t kStepFinished = 14;
    struct Body {
        void Update() { ++frames; }
        void Draw() {}
        int32_t step = 0;
        int32_t choice = 0;
        uint32_t frames = 0;
    };
    MenuSceneAvatarSelect() : body(std::make_unique<Body>()) {}
    std::unique_ptr<Body> body; // may be absent
};

// Second avatar creation: step state finished at 3; result 1 = to the save after avatar creation.
class MenuSceneSecondAvatarCreate {
public:
    static constexpr int32_t kStepFinished = 3;
    struct Part {
        void Draw() {}
    };
    virtual ~MenuSceneSecondAvatarCreate() = default;
    void Update(int32_t argument) { ++frames; }
    std::unique_ptr<Part> parts[2];
    int32_t step = 0;
    int32_t result = 0;
    uint32_t frames = 0;
};

// New game: finished when its display part is absent or done; result 1 main menu, other story.
class MenuSceneNewGame {
public:
    struct Part {
        void Draw() {}
        int32_t done = 0;
    };
    MenuSceneNewGame() : part(std::make_unique<Part>()) {}
    virtual ~MenuSceneNewGame() = default;
    void Update() { ++frames; }
    bool IsFinished() const { return part == nullptr || part->done == 1; }
    std::unique_ptr<Part> part;
    int32_t result = 0;
    uint32_t frames = 0;
};

// Battle collection: a state-driven part, finished when idle.
class MenuSceneBattleCollection : public StatePart {
public:
    struct SubPart {
        void Update() {}
    };
    MenuSceneBattleCollection();
    void Draw() {}
    std::unique_ptr<SubPart> subPart; // optional
};

} // namespace Vantor::Velk::Menu
