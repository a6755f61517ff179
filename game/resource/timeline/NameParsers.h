#pragma once
// Side and slot numbers written in line and binding names: the side word "Atk" (side 0) or "Def"
// (side 1), the slot digit right after it (1 to 9 for slots 0 to 8) and the sub-slot digit two
// characters after the word ("Atk1_2": side 0, slot 0, sub-slot 2).

#include <cstdint>
#include <string_view>

namespace Vantor::Velk {

// 0 when the name contains "Atk", else 1 when it contains "Def", else -1.
int32_t GetSideOfName(std::string_view name);
// The digit 3 places after the start of the first "Atk" (else "Def") minus 1; a non-digit or
// the end of the name reads as 0, so -1 means no slot. -1 without a side word.
int32_t GetSlotOfName(std::string_view name);
// The digit 5 places after the start of the side word; 0 when there is none there; -1 without a
// side word.
int32_t GetSubSlotOfName(std::string_view name);

} // namespace Vantor::Velk
