// Integers as decimal text, for the countdown and the score.
#pragma once

// Writes value into buffer (12 characters are always enough), with a leading '-' when negative.
inline char* WriteDecimal(int value, char* buffer) {
    unsigned int magnitude =
        value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    char* p = buffer;
    if (value < 0) {
        *p++ = '-';
    }
    while (count > 0) {
        *p++ = digits[--count];
    }
    *p = '\0';
    return buffer;
}
