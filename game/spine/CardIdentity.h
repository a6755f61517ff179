#pragma once
// The player's card identity: the current card of the cabinet's card device, and the card number
// texts sent to the game server (a two-digit (at least) card type prefix followed by the card
// number as ten digits). The formatting functions are pure (any thread); GetCardIdentity runs on the
// main thread.

#include "game/spine/CabinetClock.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vantor {

// Size of the buffer FormatCardNumberFixed fills, terminating zero included.
constexpr size_t kCardNumberBufferSize = 41;

// Card time record: year, month, day, hour, minute, second (local time).
using CardTimeRecord = Velk::CabinetDateTime;

// The current card of the cabinet's card device (device 10 of HardwareInput). Without a card (always
// on this platform): *number = -1, *subNumber = 0 and *time = the current local date and time.
// Null outputs are skipped.
void GetCardIdentity(int32_t* number, int32_t* subNumber, CardTimeRecord* time);

// (low byte of type) + 1 as at least two digits, then the number read from text (leading blanks,
// optional sign and decimal digits; anything else reads as 0, values beyond 32 bits are limited to
// the 32-bit range) as at least ten digits, both zero-padded. A null text reads as 0. Replaces out.
void FormatCardNumber(int32_t type, const char* text, std::string& out);

// The same text, zero-terminated in a buffer of kCardNumberBufferSize bytes.
void FormatCardNumberFixed(int32_t type, const char* text, char (&out)[kCardNumberBufferSize]);

} // namespace Vantor
