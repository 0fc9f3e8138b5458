// The C runtime calls the game relies on: the wall clock in whole seconds and integer to text.
// They sit in a namespace of their own so their traditional names do not clash with the C library.
#pragma once

#include <cstdint>

namespace crt {

using Time64 = std::int64_t;

// Whole seconds: the real wall clock in the game, a simulated one under the headless backend.
Time64 _time64(Time64* out);
double _difftime64(Time64 end, Time64 start);
// Writes value in the given radix (2..36) into buffer, with a leading '-' for a negative decimal.
char* _itoa(int value, char* buffer, int radix);

}  // namespace crt
