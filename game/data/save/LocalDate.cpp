/*
 * Turns a time into the player's local calendar date and a date into its save text; TodayLocal
 * feeds the current time to LocalDateOf.
 */
#include "game/data/save/LocalDate.h"

namespace game {

std::chrono::year_month_day LocalDateOf(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // std::tm counts years from 1900 and months from 0, so 127 and 0 become 2027 and 1.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::chrono::year_month_day TodayLocal() { return LocalDateOf(std::time(nullptr)); }

std::string FormatDate(std::chrono::year_month_day date) {
    return std::to_string(static_cast<int>(date.year())) + "/" +
           std::to_string(static_cast<unsigned>(date.month())) + "/" +
           std::to_string(static_cast<unsigned>(date.day()));
}

}  // namespace game
