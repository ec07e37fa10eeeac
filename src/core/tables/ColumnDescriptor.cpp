/*
 * Turns column descriptors into the row store's specs, running each items function anew per call;
 * columns without one get an empty list.
 */
#include "core/tables/ColumnDescriptor.h"

namespace lintara {

std::vector<ColumnSpec> columnSpecs(ColumnDescriptors columns) {
    std::vector<ColumnSpec> specs;
    specs.reserve(columns.size());
    for (const ColumnDescriptor& d : columns)
        specs.push_back({d.kind, d.maxLength, d.readOnly, d.hidden, d.width,
                         d.items ? d.items() : std::vector<std::string>()});
    return specs;
}

} // namespace lintara
