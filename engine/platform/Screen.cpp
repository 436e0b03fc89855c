/*
 * Looks up the Screen module after checking that an engine exists.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

Screen* Screen::Find() { return Engine::Exists() ? Engine::Current().Get<Screen>() : nullptr; }

}  // namespace engine
