/*
 * Turns the system clock's local time into date text.
 */
#include "today.h"

#include <cstdio>
#include <ctime>

namespace zilcho {

std::string today_text() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
    return text;
}

}  // namespace zilcho
