#pragma once
// Add-on (downloadable content) ownership of the signed-in user. The platform reports every add-on as
// owned and installed unless the harness face says otherwise.

#include <cstdint>

namespace Platform::Steam {

// Whether the user owns the add-on of this id and has it installed. Thread-safe.
bool IsAddOnOwned(uint32_t addOnId);

namespace Harness {

// Marks one add-on as owned or not owned. Thread-safe.
void SetAddOnOwned(uint32_t addOnId, bool owned);
// Every add-on owned again.
void ResetAddOns();

} // namespace Harness

} // namespace Platform::Steam
