#pragma once

#include <span>

// The point-list commands of lintara-cli; each returns the program's exit code.
namespace lintara::cli {

// export CONFDIR --table T OUT.csv [--attribute-names] [--force]
int exportPointList(std::span<char* const> arguments, bool force);
// import CONFDIR --table T IN.csv [--append]
int importPointList(std::span<char* const> arguments);
// workbook CONFDIR OUT.xlsx [--force]
int exportWorkbook(std::span<char* const> arguments, bool force);

} // namespace lintara::cli
