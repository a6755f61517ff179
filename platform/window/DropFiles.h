#pragma once
// Files dropped on a window: the handle in the first parameter of Msg::kDropFiles. Only windows
// with ExStyle::kAcceptFiles receive drops (the harness injects them).

#include "platform/window/WindowTypes.h"

#include <cstdint>

namespace Platform::Window {

// Index for DragQueryFile that asks for the number of files.
constexpr uint32_t kDropFileCount = 0xFFFFFFFFu;

// With index kDropFileCount: the number of files. Otherwise the name of file `index` (bytes in
// the system code page, UTF-8 here): with a null buffer its length without the terminator;
// otherwise it is copied (cut to capacity - 1 bytes, terminated) and the number of bytes copied
// is returned. 0 for an unknown handle or index.
uint32_t DragQueryFile(DropHandle drop, uint32_t index, char* buffer, uint32_t capacity);

// The drop point in the window's client coordinates; false for an unknown handle.
bool DragQueryPoint(DropHandle drop, Point* point);

// Frees the drop; the handle is invalid afterwards.
void DragFinish(DropHandle drop);

} // namespace Platform::Window
