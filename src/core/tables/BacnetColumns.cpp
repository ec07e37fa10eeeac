/*
 * Supplies the choices of the grids' list columns: type names from the object type table, numbers
 * counted up from zero.
 */
#include "core/tables/BacnetColumns.h"

#include "core/tables/BacnetObjectTypes.h"

namespace lintara::bacnet {

std::vector<std::string> readTypeItems() { return gridTypeNames(false); }
std::vector<std::string> writeTypeItems() { return gridTypeNames(true); }
std::vector<std::string> positionItems() { return tablefile::numberTexts(kAreaSize); }
std::vector<std::string> bitItems() { return tablefile::numberTexts(8); }

} // namespace lintara::bacnet
