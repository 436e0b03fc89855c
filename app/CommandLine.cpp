/*
 * Turns the argument list into the fields of CommandLine, or into one message that says what is
 * wrong. Parse walks the arguments once, checking each value on its own through the small helpers
 * above it, and afterwards tests which options may stand together, since those rules can't be
 * judged until the whole list is read. Fields that no argument names keep the initial values of
 * the struct, and several later checks rely on such a field still being empty. The first problem
 * found ends the parse.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/platform/LocalAdMediation.h"

namespace app {
namespace {

// Whole seconds of game time up to about four months: beyond it the frame count would not fit.
constexpr double kMaxAutoplaySeconds = 1.0e7;

// The garage with one of its windows open is a scene of its own.
bool IsScene(const std::string& s) {
    // The match is exact and case-sensitive, so an empty name or "Garage" is refused. A new scene
    // has to be added here, in the usage text and in the error message of --scene.
    for (const char* scene : {"garage", "shop", "daily", "collection", "missions", "race", "showcase"})
        if (s == scene) return true;
    return false;
}

// strtod, not from_chars: libc++ has no floating-point from_chars.
bool ParseSeconds(const std::string& text, float& seconds) {
    // Plain decimal only: strtod would also take hex, "nan" and "inf".
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    // strtod sets errno on a range error but doesn't reset it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The character filter lets badly formed text through, and this catches it: for "1-2" strtod
    // stops at the dash, so end isn't the end of the text, and "1e999" overflows and sets errno.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    // Zero is accepted here. --hours and --render-scale use this function too and narrow the range
    // themselves.
    if (value < 0 || value > kMaxAutoplaySeconds) return false;
    // Whole seconds survive the narrowing: float holds each integer up to 16777216 exactly, which
    // is above the limit.
    seconds = static_cast<float>(value);
    return true;
}

// Takes decimal text that is a number from its first character to its last. from_chars skips no
// blanks and takes no plus sign, reports empty or overflowing text through ec, and for "12a"
// leaves p before the end. With an unsigned T, as for the seed, a minus sign fails as well.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

// Splits at the first x, so "720x1280" gives 720 and 1280. "720x" fails on its empty second half,
// and "10x20x30" fails because "20x30" isn't a whole number. Both sides must lie from 1 to 8192.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 8192 && h <= 8192;
}

}  // namespace

// The adjacent literals join into one string with static lifetime, so the caller has nothing to
// free. The defaults quoted in it are plain text: the values in force are the initialisers in the
// struct, and a change to one needs the same change here.
const char* CommandLine::Usage() {
    return "usage: gearyard [options]\n"
           "  (no options)                 play in a window\n"
           "  --headless                   run without window or sound\n"
           "  --autoplay SECONDS           a bot plays for that much game time (headless), or that\n"
           "                               much real time in the window\n"
           "  --seed N                     seed of the run's randomness (default 1)\n"
           "  --data-dir DIR               persistent data folder (save file, reports)\n"
           "  --assets-dir DIR             asset root (default: next to the executable)\n"
           "  --screenshot FILE.png        render offscreen and save one frame\n"
           "  --frames N                   frames to run before the screenshot (default 60)\n"
           "  --size WxH                   window or screenshot size (default 720x1280)\n"
           "  --scene garage|shop|daily|collection|missions|race|showcase\n"
           "                               scene of the screenshot (default garage)\n"
           "  --balance-report DIR         the bot's progression: DIR/progression.csv and .png\n"
           "                               (with --headless)\n"
           "  --hours H                    calendar hours of the balance report (default 24)\n"
           "  --player nonstop|casual|casual-ads|simulated\n"
           "                             one player kind of the report, or only the six simulated\n"
           "                             players (default all)\n"
           "  --soak-check                 autoplay checks its invariants and reports breaches\n"
           "  --frame-times FILE           the window writes when each frame was shown, one per line\n"
           "  --render-scale auto|S        the window draws at S (0.5 to 1) of its pixels, or follows\n"
           "                               what frames cost (default auto)\n"
           "  --ads normal|never-ready|fail|close-early\n"
           "                               how the stand-in ad service behaves (default normal)\n"
           "  --label-check DIR            with --autoplay, in a window: the bots play while every\n"
           "                               screen's large labels are checked on the drawn frames\n"
           "                               (pictures in DIR; exit status 4 when one is missing)\n"
           "  --sample-save                start on a sample garage when there is no save yet\n"
           "  --race-driver bot|idle       the autoplay's race bot drives (default) or keeps its\n"
           "                               hands off\n"
           "  --race-report                plays races of every kind headless and prints their\n"
           "                               figures (with --headless)\n"
           "  --races N                    races per kind of the race report (default 50)\n"
           "  --race-cars L,L,...          car levels of the race report (default 1,2,5,10,13,20,\n"
           "                               30,40)\n"
           "  --write-sample-save          put a sample mid-game save in the data folder, where\n"
           "                               none is yet, and end (screenshots never write one)\n"
           "  --replay FILE                plays a recorded race back and prints one replay: line\n"
           "                               (with --headless, --screenshot or in the window)\n"
           "  --help                       this text\n";
}

// An empty result means success. Fields are written as the arguments are read, so after an error
// `out` may be partly filled and shouldn't be used. A repeated option overwrites its earlier
// value.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the current one and moves i onto it, so the loop doesn't read
        // the value as an option. It returns false when the list ends first.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad argument later in the list is still reported.
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autoplay") {
            float s = 0;
            if (!value(v) || !ParseSeconds(v, s))
                return "--autoplay needs a number of seconds from 0 to 10000000";
            // From here on the optional says whether --autoplay was given: the checks below test
            // its presence, so a length of 0 still counts as autoplay.
            out.autoplaySeconds = s;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, out.seed)) return "--seed needs a whole number";
        } else if (a == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--assets-dir") {
            if (!value(out.assetsDir) || out.assetsDir.empty()) return "--assets-dir needs a folder";
        } else if (a == "--screenshot") {
            if (!value(out.screenshotFile) || out.screenshotFile.empty()) return "--screenshot needs a file";
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, out.frames) || out.frames < 1)
                return "--frames needs a count >= 1";
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, out.width, out.height)) return "--size needs WxH, e.g. 720x1280";
        } else if (a == "--scene") {
            if (!value(out.scene) || !IsScene(out.scene))
                return "--scene needs garage, shop, daily, collection, missions, race or showcase";
        } else if (a == "--balance-report") {
            if (!value(out.balanceReportDir) || out.balanceReportDir.empty())
                return "--balance-report needs a folder";
        } else if (a == "--hours") {
            float h = 0;
            // The upper bound is 24 * 400 = 9600 hours, the figure the message names.
            if (!value(v) || !ParseSeconds(v, h) || h <= 0 || h > 24 * 400)
                return "--hours needs a number of hours above 0, up to 9600";
            out.hours = h;
        } else if (a == "--player") {
            if (!value(out.player) || (out.player != "nonstop" && out.player != "casual" &&
                                       out.player != "casual-ads" && out.player != "simulated"))
                return "--player needs nonstop, casual, casual-ads or simulated";
        } else if (a == "--label-check") {
            if (!value(out.labelCheckDir) || out.labelCheckDir.empty()) return "--label-check needs a folder";
        } else if (a == "--sample-save") {
            out.sampleSave = true;
        } else if (a == "--render-scale") {
            float scale = 0;
            if (!value(v) || (v != "auto" && (!ParseSeconds(v, scale) || scale < 0.5f || scale > 1.0f)))
                return "--render-scale needs auto or a number from 0.5 to 1";
            // auto clears the optional, which also undoes a number given earlier on the same line.
            out.renderScale = v == "auto" ? std::optional<float>() : scale;
        } else if (a == "--frame-times") {
            if (!value(out.frameTimesFile) || out.frameTimesFile.empty()) return "--frame-times needs a file";
        } else if (a == "--write-sample-save") {
            out.writeSampleSave = true;
        } else if (a == "--soak-check") {
            out.soakCheck = true;
        } else if (a == "--ads") {
            // The parsed behaviour serves to validate the word; what is kept is the text in
            // out.ads.
            engine::LocalAdMediation::Behaviour behaviour;
            if (!value(out.ads) || !engine::LocalAdMediation::ParseBehaviour(out.ads, behaviour))
                return "--ads needs normal, never-ready, fail or close-early";
        } else if (a == "--replay") {
            if (!value(out.replayFile) || out.replayFile.empty()) return "--replay needs a replay file";
        } else if (a == "--race-driver") {
            if (!value(out.raceDriver) || (out.raceDriver != "bot" && out.raceDriver != "idle"))
                return "--race-driver needs bot or idle";
        } else if (a == "--race-report") {
            out.raceReport = true;
        } else if (a == "--race-cars") {
            if (!value(v)) return "--race-cars needs car levels, such as 2,40";
            // A second --race-cars replaces the first list instead of adding to it.
            out.raceCars.clear();
            // With "2,40" the first piece ends at index 1 and gives 2, then from is 2 and the
            // piece up to the end gives 40, and from becomes 5, past the size of 4. The <= gives
            // an empty text or a trailing comma one more round, where the empty piece is refused.
            // A successful list therefore has at least one car.
            for (size_t from = 0; from <= v.size();) {
                const size_t comma = std::min(v.find(',', from), v.size());
                int car = 0;
                if (!ParseNumber(v.substr(from, comma - from), car) || car < 1 || car > 1000)
                    return "--race-cars needs car levels, such as 2,40";
                out.raceCars.push_back(car);
                from = comma + 1;
            }
        } else if (a == "--races") {
            if (!value(v) || !ParseNumber(v, out.races) || out.races < 1 || out.races > 100000)
                return "--races needs a count from 1 to 100000";
        } else {
            return "unknown argument: " + a;
        }
    }
    if (!out.replayFile.empty() && (out.autoplaySeconds || !out.balanceReportDir.empty()))
        return "--replay plays a race by itself; it does not go with --autoplay or --balance-report";
    // --headless needs something to run. A screenshot is exempted here so that the next check can
    // answer with the message that fits it.
    if (out.headless && !out.autoplaySeconds && out.balanceReportDir.empty() && out.screenshotFile.empty() &&
        !out.raceReport && out.replayFile.empty() && !out.help)
        return "--headless needs --autoplay SECONDS";
    if (!out.screenshotFile.empty() && (out.headless || out.autoplaySeconds))
        return "--screenshot renders a frame by itself; it does not go with --headless or --autoplay";
    if ((out.hours || !out.player.empty()) && out.balanceReportDir.empty())
        return "--hours and --player go with --balance-report";
    if (out.soakCheck && !out.autoplaySeconds) return "--soak-check goes with --autoplay";
    // Stands before the headless check of --soak-check, so that mixing the two in a window is
    // answered with the label check's own rule.
    if (!out.labelCheckDir.empty() && (!out.autoplaySeconds || out.headless || out.soakCheck))
        return "--label-check runs with --autoplay in a window (not --headless or --soak-check)";
    if (out.soakCheck && !out.headless) return "--soak-check goes with --headless";
    if (!out.frameTimesFile.empty() && (out.headless || !out.screenshotFile.empty()))
        return "--frame-times goes with the window";
    if (out.raceReport && (!out.headless || out.autoplaySeconds || !out.balanceReportDir.empty()))
        return "--race-report runs with --headless, without --autoplay or --balance-report";
    // raceDriver starts as "bot", so the field can't show whether the option was given and the
    // arguments are searched instead. --races, with its default of 50, needs the same.
    if (std::find(args.begin(), args.end(), "--race-driver") != args.end() && !out.autoplaySeconds)
        return "--race-driver goes with --autoplay";
    if (std::find(args.begin(), args.end(), "--races") != args.end() && !out.raceReport)
        return "--races goes with --race-report";
    if (!out.raceCars.empty() && !out.raceReport) return "--race-cars goes with --race-report";
    if (out.writeSampleSave &&
        (out.headless || out.autoplaySeconds || !out.screenshotFile.empty() || !out.balanceReportDir.empty()))
        return "--write-sample-save goes alone, with --data-dir at most";
    // Requiring --headless also rules out --screenshot, which was refused together with it above.
    if (!out.balanceReportDir.empty() && (!out.headless || out.autoplaySeconds))
        return "--balance-report runs with --headless and without --autoplay";
    return std::nullopt;
}

}  // namespace app
