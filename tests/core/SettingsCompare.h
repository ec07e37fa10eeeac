#pragma once

#include "shell/Settings.h"

#include <ostream>

namespace lintara {

inline bool operator==(const Settings& a, const Settings& b) {
    return a.ActiveConfName == b.ActiveConfName && a.LastIpAddress == b.LastIpAddress &&
           a.LanguageName == b.LanguageName && a.EnableInternet == b.EnableInternet &&
           a.EnableUpdateCheck == b.EnableUpdateCheck &&
           a.JumpFieldInTables == b.JumpFieldInTables &&
           a.DoubleClickAutoSize == b.DoubleClickAutoSize;
}

// Lets failures show the whole record.
inline void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{name \"" << s.ActiveConfName << "\", ip \"" << s.LastIpAddress << "\", language \""
        << s.LanguageName << "\", flags " << s.EnableInternet << s.EnableUpdateCheck
        << s.JumpFieldInTables << s.DoubleClickAutoSize << '}';
}

} // namespace lintara
