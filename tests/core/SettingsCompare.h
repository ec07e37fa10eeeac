/*
 * Gives Settings an equality test over seven fields and a printed form of the same seven, so that
 * a failed GoogleTest comparison shows both records. Both functions stand in the namespace of
 * Settings, because argument-dependent lookup finds them there from inside GoogleTest.
 */
#pragma once

#include "core/shell/Settings.h"

#include <ostream>

namespace lintara {

inline bool operator==(const Settings& a, const Settings& b) {
    return a.activeConfigurationName == b.activeConfigurationName &&
           a.lastIpAddress == b.lastIpAddress && a.languageName == b.languageName &&
           a.internetEnabled == b.internetEnabled && a.updateCheckEnabled == b.updateCheckEnabled &&
           a.enterMovesToNextField == b.enterMovesToNextField &&
           a.doubleClickSizesColumn == b.doubleClickSizesColumn;
}

// Lets failures show the whole record.
inline void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{name \"" << s.activeConfigurationName << "\", ip \"" << s.lastIpAddress
        << "\", language \"" << s.languageName << "\", flags " << s.internetEnabled
        << s.updateCheckEnabled << s.enterMovesToNextField << s.doubleClickSizesColumn << '}';
}

} // namespace lintara
