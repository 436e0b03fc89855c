#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace game {

// Days as the player's own calendar counts them (the daily reward, the wheel's day), written in the
// save as "2027/1/4".
std::chrono::year_month_day LocalDateOf(std::time_t time);
// The machine's today; the game asks GameDataSystem::LocalToday, which a test may set.
std::chrono::year_month_day TodayLocal();
std::string FormatDate(std::chrono::year_month_day date);

}  // namespace game
