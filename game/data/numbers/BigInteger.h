#pragma once

#include <boost/multiprecision/cpp_int.hpp>

namespace game {

// Coins, experience, prices and earnings: arbitrary-precision signed integers.
using BigInteger = boost::multiprecision::cpp_int;

}  // namespace game
