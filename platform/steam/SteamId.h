#pragma once
// 64-bit platform user ids: account number in bits 0-31, instance in bits 32-51, account type in
// bits 52-55, universe in bits 56-63.

#include <cstdint>

namespace Platform::Steam {

using SteamId = uint64_t;
using AccountId = uint32_t;

namespace AccountType {
constexpr uint32_t kInvalid = 0;
constexpr uint32_t kIndividual = 1;
constexpr uint32_t kGameServer = 3;
constexpr uint32_t kClan = 7;
constexpr uint32_t kLast = 10;
} // namespace AccountType

namespace Universe {
constexpr uint32_t kPublic = 1;
constexpr uint32_t kLast = 4;
} // namespace Universe

// Instance of an individual account signed in on a desktop client.
constexpr uint32_t kDesktopInstance = 1;

constexpr SteamId MakeSteamId(AccountId account, uint32_t instance, uint32_t accountType, uint32_t universe) {
    return (static_cast<SteamId>(universe & 0xFFu) << 56) | (static_cast<SteamId>(accountType & 0xFu) << 52) |
           (static_cast<SteamId>(instance & 0xFFFFFu) << 32) | static_cast<SteamId>(account);
}

// The id of an individual account of the public universe on a desktop client.
constexpr SteamId MakeIndividualSteamId(AccountId account) {
    return MakeSteamId(account, kDesktopInstance, AccountType::kIndividual, Universe::kPublic);
}

constexpr AccountId AccountIdOf(SteamId id) {
    return static_cast<AccountId>(id & 0xFFFFFFFFu);
}
constexpr uint32_t InstanceOf(SteamId id) {
    return static_cast<uint32_t>((id >> 32) & 0xFFFFFu);
}
constexpr uint32_t AccountTypeOf(SteamId id) {
    return static_cast<uint32_t>((id >> 52) & 0xFu);
}
constexpr uint32_t UniverseOf(SteamId id) {
    return static_cast<uint32_t>((id >> 56) & 0xFFu);
}

// The platform's validity rule: account type 1 to 10 and universe 1 to 4; an individual account
// needs a non-zero account number and an instance of at most 4; a clan a non-zero account number
// and instance 0; a game server a non-zero account number.
constexpr bool IsValidSteamId(SteamId id) {
    uint32_t type = AccountTypeOf(id);
    uint32_t universe = UniverseOf(id);
    if (type == AccountType::kInvalid || type > AccountType::kLast || universe == 0 || universe > Universe::kLast) {
        return false;
    }
    AccountId account = AccountIdOf(id);
    switch (type) {
    case AccountType::kIndividual:
        return account != 0 && InstanceOf(id) <= 4;
    case AccountType::kClan:
        return account != 0 && InstanceOf(id) == 0;
    case AccountType::kGameServer:
        return account != 0;
    default:
        return true;
    }
}

} // namespace Platform::Steam
