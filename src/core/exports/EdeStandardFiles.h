#pragma once

#include "core/common/Outcome.h"
#include "core/configuration/Configuration.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The EDE file set in the standard 2.3 layout that building-management tools import: the object
// list with its sixteen columns, and the state texts, units and object types it refers to. The
// objects are those of the tool's own EDE file, numbered the same way.
namespace lintara::exports {

// The four files, NAME_EDE.csv, NAME_StateTexts.csv, NAME_Units.csv and NAME_ObjTypes.csv.
struct EdeFileSet {
    std::filesystem::path objects, stateTexts, units, objectTypes;
    std::array<std::filesystem::path, 4> all() const {
        return {objects, stateTexts, units, objectTypes};
    }
};

// The set beside `chosen`: NAME is its file name without a ".csv" and then an "_EDE" ending (any
// letter case), so that choosing "Plant", "Plant.csv" or "Plant_EDE.csv" gives the same set.
EdeFileSet edeFileSet(const std::filesystem::path& chosen);

// The files' lines, each field as it is written.
struct EdeSetLines {
    Outcome outcome;
    std::vector<std::string> objects, stateTexts, units, objectTypes;
};

// Reads the configuration's objects as the tool's EDE file does and lays them out in the
// standard columns. `localTime` is the time of the export.
EdeSetLines edeStandardLines(std::string_view configurationName, const Configuration& configuration,
                             const std::tm& localTime);

// Writes the four files, CR LF and Windows-1252, all or none: each is written in full beside its
// place first and all are put in place only when every one is ready; files that are replaced
// come back when putting the set in place fails. Whether existing files may be replaced is the
// caller's question.
Outcome writeEdeFileSet(const EdeFileSet& files, std::string_view configurationName,
                        const Configuration& configuration);
Outcome writeEdeFileSet(const EdeFileSet& files, std::string_view configurationName,
                        const Configuration& configuration, const std::tm& localTime);

// Whether any file of the set exists already.
bool anyExists(const EdeFileSet& files);

} // namespace lintara::exports
