// The INI reading the game asks of libinih (ini_parse_stream, with the library's default settings),
// for the browser build: Debian's mirror that build draws on serves libinih's binary packages but not
// its source, so the page cannot link the library itself. The desktop links the real library, and a
// test holds this reading to it line for line.
#pragma once

namespace web_ini {

using Handler = int (*)(void* user, const char* section, const char* name, const char* value);
using Reader = char* (*)(char* line, int size, void* stream);

// As ini_parse_stream: each "name = value" (or "name: value") handed to handler under the section
// above it; comments (";" or "#" first, ";" after a blank) and blank lines skipped; a line that
// begins with a blank continues the value before it; a byte-order mark at the start skipped. 0 when
// every line was read and taken, else the number of the first line that was not.
int ParseStream(Reader reader, void* stream, Handler handler, void* user);

}  // namespace web_ini
