#pragma once

#include "engine/core/Engine.h"
#include "engine/events/GameEventArgs.h"
#include "game/data/save/GraphicQuality.h"
#include "game/runtime/events/GameEventID.h"

namespace game {

// The sound switch changed.
class OnSoundStatusChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnSoundStatusChanged;
    int Id() const override { return EventId; }

    static OnSoundStatusChangedEventArgs* Create(bool isEnable) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnSoundStatusChangedEventArgs>();
        e->isEnable = isEnable;
        return e;
    }
    void Clear() override { isEnable = false; }

    bool isEnable = false;
};

// The vibration switch changed.
class OnVibrationStatusChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnVibrationStatusChanged;
    int Id() const override { return EventId; }

    static OnVibrationStatusChangedEventArgs* Create(bool isEnable) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnVibrationStatusChangedEventArgs>();
        e->isEnable = isEnable;
        return e;
    }
    void Clear() override { isEnable = false; }

    bool isEnable = false;
};

// The graphic quality setting changed.
class OnGraphicQualityChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnGraphicQualityChanged;
    int Id() const override { return EventId; }

    static OnGraphicQualityChangedEventArgs* Create(GraphicQuality graphicQuality) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnGraphicQualityChangedEventArgs>();
        e->graphicQuality = graphicQuality;
        return e;
    }

    GraphicQuality graphicQuality = GraphicQuality::High;
};

}  // namespace game
