/*
 * Supplies the look of every car level as a table of 40 rows, eight families of five. Row order is
 * the level: index 0 is level 1, and level 15 is index 14, the last pickup and the only row with
 * tracks. Inserting or moving a row therefore changes the look of other levels. Cells are matched
 * to fields by position, so two swapped colours or two swapped flags still compile. The table is
 * built at the first call of CarDesigns() and lives until the program ends, so callers may keep
 * the returned reference.
 */
#include "tools/car_models/CarDesigns.h"

namespace car_models {

namespace {
// Colours are written 0xRRGGBB: here red is 0x1d, green 0x1f and blue 0x24, a very dark grey with
// a touch of blue rather than pure black. Rows use it for roofs, accents and trim but not as body
// paint; the near-black cars have their own paint values, such as 0x22242b on level 10.
constexpr uint32_t kBlack = 0x1d1f24;
// Used only in the trim column. The wheel style with the same name is a separate choice, so a row
// can have chrome trim with alloy or neon wheels, or black trim with chrome wheels as level 21
// does.
constexpr uint32_t kChrome = 0xdfe5ee;
// Serves as accent and trim. The rows with gold trim are exactly the rows with gold wheels (levels
// 10, 20, 25, 29, 30, 35, 39 and 40), so a change to one column should consider the other. A gold
// accent alone, as on level 9, does not bring gold wheels.
constexpr uint32_t kGold = 0xf2c14e;
// Slightly off pure white. Level 21 is the one row painted with it; elsewhere it colours roofs and
// accents. Level 2 has a literal 0xffffff accent, so changing this value does not touch that car.
constexpr uint32_t kWhite = 0xf4f5f7;
// Fills the roof colour of the five hyper rows, levels 36 to 40, and of no other row, so their
// roof never matches the paint.
constexpr uint32_t kCanopy = 0x2f4a86;  // tinted glass over the whole cockpit
}  // namespace

// Each family of five levels grows from plain to dressed up: better wheels, trim, stripes, a
// spoiler, then everything; the next family starts a class above.
const std::vector<CarDesign>& CarDesigns() {
    using F = Family;
    using W = WheelStyle;
    using S = Spoiler;
    // clang-format off
    static const std::vector<CarDesign> designs = {
        // family,    paint,    roof,     accent,   trim,    str, spoiler,    wheels,    skirt, scoop, roof,  exh,   glow,  tracks
        {F::City,   0xc9ced6, 0xc9ced6, 0x8a93a3, kBlack,  0,   S::None,    W::Steel,  false, false, false, false, false, false},
        {F::City,   0x7cc4f2, 0x7cc4f2, 0xffffff, kBlack,  0,   S::None,    W::Hubcap, false, false, false, false, false, false},
        {F::City,   0x7ed9a6, kWhite,   0x3aa374, kBlack,  0,   S::None,    W::Hubcap, false, false, true,  false, false, false},
        {F::City,   0xffd447, kBlack,   kBlack,   kChrome, 1,   S::None,    W::Alloy,  false, false, false, false, false, false},
        {F::City,   0xff8a3d, kWhite,   kWhite,   kChrome, 2,   S::Lip,     W::Alloy,  true,  false, false, true,  false, false},

        {F::Sedan,  0x3557a8, 0x3557a8, 0x9fb4e8, kChrome, 0,   S::None,    W::Alloy,  false, false, false, true,  false, false},
        {F::Sedan,  0xd93a3a, 0xd93a3a, kWhite,   kChrome, 1,   S::Lip,     W::Alloy,  false, false, false, true,  false, false},
        {F::Sedan,  0xbfc6d1, kBlack,   kBlack,   kChrome, 0,   S::Duck,    W::Chrome, true,  false, false, true,  false, false},
        {F::Sedan,  0x1f7a55, 0x1f7a55, kGold,    kChrome, 1,   S::Duck,    W::Chrome, true,  false, false, true,  false, false},
        {F::Sedan,  0x22242b, 0x22242b, kGold,    kGold,   2,   S::Wing,    W::Gold,   true,  false, false, true,  false, false},

        {F::Pickup, 0x4f8f3a, 0x4f8f3a, 0x2e5a22, kChrome, 0,   S::None,    W::Alloy,  false, false, true,  false, false, false},
        {F::Pickup, 0xd8b27a, kWhite,   0x8a6a3c, kChrome, 0,   S::None,    W::Sport,  true,  false, true,  true,  false, false},
        {F::Pickup, 0xc9302c, kBlack,   kBlack,   kChrome, 1,   S::None,    W::Sport,  true,  true,  true,  true,  false, false},
        {F::Pickup, 0x2f6fd6, 0x2f6fd6, kWhite,   kChrome, 2,   S::Wing,    W::Chrome, true,  true,  true,  true,  false, false},
        {F::Pickup, 0x9be22d, kBlack,   kBlack,   kChrome, 2,   S::Wing,    W::Chrome, true,  true,  true,  true,  true,  true},

        {F::Muscle, 0xf07c1f, 0xf07c1f, kBlack,   kChrome, 1,   S::Duck,    W::Chrome, false, true,  false, true,  false, false},
        {F::Muscle, 0x2850c8, 0x2850c8, kWhite,   kChrome, 2,   S::Duck,    W::Chrome, true,  true,  false, true,  false, false},
        {F::Muscle, 0xffcf1f, kBlack,   kBlack,   kChrome, 2,   S::Wing,    W::Sport,  true,  true,  false, true,  false, false},
        {F::Muscle, 0x7a2fbf, 0x7a2fbf, kWhite,   kChrome, 2,   S::Wing,    W::Chrome, true,  true,  true,  true,  false, false},
        {F::Muscle, 0xd0182c, kWhite,   kWhite,   kGold,   2,   S::BigWing, W::Gold,   true,  true,  true,  true,  true,  false},

        {F::Sports, kWhite,   kWhite,   0x2f6fd6, kBlack,  2,   S::Duck,    W::Chrome, true,  false, false, true,  false, false},
        {F::Sports, 0x27b36b, 0x27b36b, kBlack,   kBlack,  1,   S::Wing,    W::Sport,  true,  false, false, true,  false, false},
        {F::Sports, 0x1fc8d8, kBlack,   kWhite,   kChrome, 2,   S::Wing,    W::Chrome, true,  false, true,  true,  false, false},
        {F::Sports, 0xe5399b, 0xe5399b, kWhite,   kChrome, 2,   S::BigWing, W::Chrome, true,  false, true,  true,  true,  false},
        {F::Sports, 0xff6a13, kBlack,   kBlack,   kGold,   1,   S::BigWing, W::Gold,   true,  false, true,  true,  true,  false},

        {F::Super,  0xe8e9ec, kBlack,   0xd62d2d, kBlack,  2,   S::Wing,    W::Chrome, true,  false, false, true,  false, false},
        {F::Super,  0xffc21a, kBlack,   kBlack,   kChrome, 1,   S::Wing,    W::Chrome, true,  false, true,  true,  false, false},
        {F::Super,  0x1a8cff, 0x1a8cff, kWhite,   kChrome, 2,   S::BigWing, W::Chrome, true,  false, true,  true,  true,  false},
        {F::Super,  0x0f9e6e, kBlack,   kGold,    kGold,   2,   S::BigWing, W::Gold,   true,  false, true,  true,  true,  false},
        {F::Super,  0xb3121e, kBlack,   kGold,    kGold,   1,   S::BigWing, W::Gold,   true,  true,  true,  true,  true,  false},

        {F::Racer,  0xf2f2f2, 0xf2f2f2, 0x1a66ff, kBlack,  1,   S::BigWing, W::Chrome, true,  false, false, true,  false, false},
        {F::Racer,  0x1a66ff, kWhite,   kWhite,   kBlack,  2,   S::BigWing, W::Chrome, true,  false, true,  true,  false, false},
        {F::Racer,  0xff2d55, kBlack,   kWhite,   kChrome, 2,   S::BigWing, W::Chrome, true,  false, true,  true,  true,  false},
        {F::Racer,  0x111318, 0x111318, 0x2dffb0, kChrome, 2,   S::Fin,     W::Neon,   true,  false, true,  true,  true,  false},
        {F::Racer,  0xffb300, kBlack,   kBlack,   kGold,   2,   S::Fin,     W::Gold,   true,  true,  true,  true,  true,  false},

        {F::Hyper,  0x5b2bd9, kCanopy,  0x3de8ff, kChrome, 0,   S::Fin,     W::Neon,   true,  false, false, true,  true,  false},
        {F::Hyper,  0x0c0d12, kCanopy,  0xff2bd6, kChrome, 1,   S::Fin,     W::Neon,   true,  false, true,  true,  true,  false},
        {F::Hyper,  0xeef3ff, kCanopy,  0x2b7bff, kChrome, 2,   S::BigWing, W::Chrome, true,  false, true,  true,  true,  false},
        {F::Hyper,  0xd4142c, kCanopy,  kGold,    kGold,   2,   S::BigWing, W::Gold,   true,  true,  true,  true,  true,  false},
        {F::Hyper,  0xe6a417, kCanopy,  0xfff1b8, kGold,   2,   S::Fin,     W::Gold,   true,  true,  true,  true,  true,  false},
    };
    // clang-format on
    return designs;
}

}  // namespace car_models
