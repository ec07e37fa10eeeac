/*
 * Looks types up in kBacnetObjectTypes and lists their names. The grid functions see only types
 * offered in the chosen direction, while objectTypeIgnoringCase searches them all.
 */
#include "core/tables/BacnetObjectTypes.h"

#include "core/common/Text.h"
#include "core/tables/CellReading.h"

namespace lintara::bacnet {

const ObjectType* gridObjectType(std::string_view dataType, bool writeGrid) {
    for (const ObjectType& t : kBacnetObjectTypes)
        if ((writeGrid ? t.inWrite : t.inRead) && cell::isItem(dataType, t.name)) return &t;
    return nullptr;
}

const ObjectType* objectTypeIgnoringCase(std::string_view dataType) {
    const std::string key = toUpperAscii(dataType);
    // Blanks are not stripped: " Analog Out" finds nothing. kImageOrder leads from the image slot
    // back to the type's entry.
    for (std::size_t slot = 0; slot < kObjectTypeCount; ++slot)
        if (kImageNames[slot].view() == key) return &kBacnetObjectTypes[kImageOrder[slot]];
    return nullptr;
}

std::vector<std::string> gridTypeNames(bool writeGrid) {
    std::vector<std::string> names;
    for (const ObjectType& t : kBacnetObjectTypes)
        if (writeGrid ? t.inWrite : t.inRead) names.emplace_back(t.name);
    return names;
}

} // namespace lintara::bacnet
