/*
 * Carries the value of a player setting inside a pooled event record. Each Create takes a record
 * from the engine's pool, overwrites its single field with the value passed in and returns the
 * record. The three records differ only in their event id and in the type of that field.
 */
#pragma once

#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/GraphicQuality.h"
#include "game/runtime/events/PooledEventArgs.h"

namespace game {

// The sound switch changed.
class OnSoundStatusChangedEventArgs final
    : public GameEventArgsOf<OnSoundStatusChangedEventArgs, GameEventID::OnSoundStatusChanged> {
public:
    static OnSoundStatusChangedEventArgs* Create(bool isEnable) {
        auto* e = Acquire();
        e->isEnable = isEnable;
        return e;
    }

    bool isEnable = false;
};

// The vibration switch changed.
class OnVibrationStatusChangedEventArgs final
    : public GameEventArgsOf<OnVibrationStatusChangedEventArgs, GameEventID::OnVibrationStatusChanged> {
public:
    static OnVibrationStatusChangedEventArgs* Create(bool isEnable) {
        auto* e = Acquire();
        e->isEnable = isEnable;
        return e;
    }

    bool isEnable = false;
};

// The graphic quality setting changed.
class OnGraphicQualityChangedEventArgs final
    : public GameEventArgsOf<OnGraphicQualityChangedEventArgs, GameEventID::OnGraphicQualityChanged> {
public:
    static OnGraphicQualityChangedEventArgs* Create(GraphicQuality graphicQuality) {
        auto* e = Acquire();
        e->graphicQuality = graphicQuality;
        return e;
    }

    // Create overwrites this default, so High is seen only on a record that has not been filled
    // yet.
    GraphicQuality graphicQuality = GraphicQuality::High;
};

}  // namespace game
