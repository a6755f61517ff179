#pragma once
// The eleven flag handlers that Flag keys of a scene form name: the display switches and global
// hold of form playback, damage on a team, the battle demo sequencer and stage background, the BGM,
// and the characters' auras, mouths and hero switches. A parameter that does not convert abandons
// that handler's action (logged) before it changes anything; the form plays on. Main thread only.

#include "game/resource/FormBinding.h"

#include <memory>
#include <string>

namespace Vantor::Velk {

// A new handler of the name, or null for a name that has no handler.
std::shared_ptr<FormFlagHandler> MakeFormFlagHandler(const std::string& name);

} // namespace Vantor::Velk
