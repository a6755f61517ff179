#include "platform/steam/AddOns.h"

#include <mutex>
#include <set>

namespace Platform::Steam {

namespace {

struct AddOnOwnership {
    std::mutex mutex;
    std::set<uint32_t> notOwned;
};

AddOnOwnership& Ownership() {
    static AddOnOwnership ownership;
    return ownership;
}

} // namespace

bool IsAddOnOwned(uint32_t addOnId) {
    AddOnOwnership& ownership = Ownership();
    std::lock_guard<std::mutex> lock(ownership.mutex);
    return ownership.notOwned.count(addOnId) == 0;
}

namespace Harness {

void SetAddOnOwned(uint32_t addOnId, bool owned) {
    AddOnOwnership& ownership = Ownership();
    std::lock_guard<std::mutex> lock(ownership.mutex);
    if (owned) {
        ownership.notOwned.erase(addOnId);
    } else {
        ownership.notOwned.insert(addOnId);
    }
}

void ResetAddOns() {
    AddOnOwnership& ownership = Ownership();
    std::lock_guard<std::mutex> lock(ownership.mutex);
    ownership.notOwned.clear();
}

} // namespace Harness

} // namespace Platform::Steam
