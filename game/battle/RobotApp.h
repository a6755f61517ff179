#pragma once
// The robot partner's battle apps: the table of each app's demo forms, the binding of the robot's
// character slot ("PET") in a scene's forms, and its appearance variants (mask, missiles, shields)
// sent to every track of the loaded forms. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace Vantor::Velk {

class FormBindingSetHolder;
class FormPlayer;

// One row of the demo table: the app (item kind, id), its role (0 support, 1 attack, 2 defence), the
// row's count and its forms (normal and large stage).
struct RobotAppDemo {
    int32_t kind;
    int32_t id;
    int32_t role;
    int32_t count;
    const char* form;
    const char* largeForm;
};

class RobotApp {
public:
    static constexpr int32_t kAppearanceKeys = 5;
    using AppearancePairs = std::array<std::pair<std::string, std::string>, kAppearanceKeys>;

    // The first row of the app, or null. Callers pass the entry's low two flag bits as the kind.
    static const RobotAppDemo* FindDemo(int32_t kind, int32_t id);
    // Binds the robot's character slot 0 ("PET": value, val, a, 0) into the owner's first (second 0)
    // or second (1) binding set; nothing without an owner holding a set.
    static void BindPetSlot(FormBindingSetHolder* owner, int32_t a, int32_t second, int32_t value, int32_t val);
    // The five (key, variant) pairs of three part values (0..2; others read as 0, logged).
    static AppearancePairs MakeAppearance(const std::array<int32_t, 3>& parts);
    // The part values of the opponent's robot (opponent 1) or the player's own (0).
    static std::array<int32_t, 3> ReadAppearance(int32_t opponent);
    // ReadAppearance, then SendAppearance.
    static void ApplyAppearance(FormPlayer& player, int32_t opponent);
    // Sends each pair to every track of every visible form of every group.
    static void SendAppearance(FormPlayer& player, const AppearancePairs& pairs);
};

} // namespace Vantor::Velk
