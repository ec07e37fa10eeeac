#pragma once

#include <string_view>

namespace lintara {

// Windows naming rules for one folder or file name, applied everywhere so that a name made here
// opens there and no name leads out of the folder it is looked up in.
bool isPortableFileName(std::string_view name);

} // namespace lintara
