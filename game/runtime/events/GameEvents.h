#pragma once

// Every game-wide event record, for code that handles many kinds.
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/FormEvents.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/events/SettingEvents.h"
