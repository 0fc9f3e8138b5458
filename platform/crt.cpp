// Wall-clock seconds from the backend and integer to text.
#include "platform/crt.h"

#include "platform/backend.h"

namespace crt {

Time64 _time64(Time64* out) {
    const Time64 now = platform::backend::Now();
    if (out != nullptr) {
        *out = now;
    }
    return now;
}

double _difftime64(Time64 end, Time64 start) {
    return static_cast<double>(end - start);
}

char* _itoa(int value, char* buffer, int radix) {
    if (buffer == nullptr) {
        return nullptr;
    }
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    // Only decimal shows a sign; other radixes write the bits as an unsigned number.
    const bool negative = radix == 10 && value < 0;
    unsigned int magnitude =
        negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    char digits[40];
    int count = 0;
    do {
        const unsigned int digit = magnitude % static_cast<unsigned int>(radix);
        digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= static_cast<unsigned int>(radix);
    } while (magnitude != 0);
    char* p = buffer;
    if (negative) {
        *p++ = '-';
    }
    while (count > 0) {
        *p++ = digits[--count];
    }
    *p = '\0';
    return buffer;
}

}  // namespace crt
