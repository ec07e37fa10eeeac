#pragma once

#include <string>

namespace lintara {

// How reading one of the system's files went; kept apart from the XML reader so that windows can
// report a load without depending on the parser.
enum class XmlLoadStatus { Loaded, Missing, Malformed, Unreadable };

struct XmlLoad {
    XmlLoadStatus status = XmlLoadStatus::Missing;
    std::string message; // for Malformed and Unreadable: names the file and the fault
};

} // namespace lintara
