#pragma once

namespace game {

// An empty component that only serves as the object routines are hosted on.
class RoutineHandler {};

}  // namespace game
