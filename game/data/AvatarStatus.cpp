#include "game/data/AvatarStatus.h"

#include "game/data/PlayerPossessions.h"

namespace Vantor::Velk {

AvatarStatus& AvatarStatus::GetInstance() {
    static AvatarStatus status;
    return status;
}

void AvatarStatus::Rebuild() {
    Release();
    // The codes, names and totals come from the avatar record of the live play data; until that record
    // is read the status stays at its empty values, marked as built.
    built = PlayerPossessions::GetInstance() != nullptr;
}

void AvatarStatus::Release() {
    race = -1;
    kind = -1;
    for (std::u16string& name : names) {
        name.clear();
    }
    statTotal = 0;
    built = false;
}

const AvatarStatus::SideStatus* AvatarStatus::GetSide(int32_t side) const {
    if (side < 0 || side > 1 || !sides[static_cast<size_t>(side)].present) {
        return nullptr;
    }
    return &sides[static_cast<size_t>(side)];
}

void AvatarStatus::SetSide(int32_t side, const SideStatus& status) {
    if (side >= 0 && side <= 1) {
        sides[static_cast<size_t>(side)] = status;
    }
}

int32_t AvatarStatus::GetCardParameter(int32_t side, int32_t index) const {
    const SideStatus* status = GetSide(side);
    if (status == nullptr || index < 0 || index > 2) {
        return 0;
    }
    return status->cardParameters[static_cast<size_t>(index)];
}

} // namespace Vantor::Velk
