#pragma once

#include <string_view>

namespace lintara {

// A name the exported MIB module defines itself, which no point's description may take: the
// fixed objects and "bufferinval", "bufferoutval" or "trapval" followed by digits. It lives with
// the tables because their check refuses such descriptions; the MIB writer uses it too.
bool isMibModuleName(std::string_view name);

} // namespace lintara
