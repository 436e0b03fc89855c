/*
 * Decides at compile time whether the iOS or the Android ad keys are used.
 */
#include "game/data/settings/AdvertisementSetting.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace game {

bool AdvertisementSetting::IsIos() {
#if defined(__APPLE__) && TARGET_OS_IPHONE
    return true;
#else
    return false;
#endif
}

}  // namespace game
