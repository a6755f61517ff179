#pragma once
// One-time preparation of loaded images that are used in place: the three-letter tag at bytes 1-3
// picks the routine, and byte 0 becomes '!' once the image was prepared, so it is prepared only
// once. An image whose tag names no registered routine is left as it is. Main thread only.

#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

using ImagePreparation = void (*)(uint8_t* image, size_t size);

// Prepares the image when its tag is registered and it is not prepared yet: true when it is
// prepared now (or was before).
bool PrepareImage(uint8_t* image, size_t size);
// Registers (or replaces) the routine of a three-letter tag. "AMK" (mouth keys) is registered from
// the start and has nothing to do.
void RegisterImagePreparation(const char tag[3], ImagePreparation routine);

} // namespace Vantor::Velk
