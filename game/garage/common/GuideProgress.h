#pragma once

namespace game {

// Whether the onboarding guide still holds the garage, as the garage's windows ask it; the guide
// system gives it while registered.
class GuideProgress {
public:
    virtual bool IsAllGuideComplete() const = 0;
    // A guidance is shown right now (the guide's form stays open once shown).
    virtual bool IsGuiding() const = 0;

protected:
    ~GuideProgress() = default;
};

}  // namespace game
