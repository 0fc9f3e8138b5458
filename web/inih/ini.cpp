// The browser build's libinih: its one call, as the desktop's library makes it.
#include "web/inih/ini.h"

#include "web/inih/ini_stream.h"

extern "C" int ini_parse_stream(ini_reader reader, void* stream, ini_handler handler, void* user) {
    return web_ini::ParseStream(reader, stream, handler, user);
}
