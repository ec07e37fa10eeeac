#pragma once

// Catalogue entries of the point-list exchange and of spreadsheet editing in the grids.
namespace lintara::pointlist::text {

// table dialogs and main window
inline constexpr int ImportButton = 1520;        // "Import…"
inline constexpr int ExportButton = 1521;        // "Export…"
inline constexpr int ExportWorkbookButton = 1522; // "Export workbook…"
inline constexpr int ImportHint = 1582;
inline constexpr int ExportHint = 1583;

// reading a CSV file
inline constexpr int CsvRow = 1530;              // "CSV row "
inline constexpr int CsvNoHeader = 1531;
inline constexpr int CsvUnknownColumn = 1532;
inline constexpr int CsvColumnTwice = 1533;
inline constexpr int CsvMissingColumn = 1534;
inline constexpr int CsvNotCsv = 1535;
inline constexpr int CsvBadBomText = 1536;
inline constexpr int CsvBadText = 1537;
inline constexpr int CsvUtf16 = 1538;
inline constexpr int CsvExtraFields = 1539;
inline constexpr int CsvEmptyKey = 1540;
inline constexpr int CsvReadAsWindows1252 = 1541;
inline constexpr int CsvColumnSeparator = 1542;  // ", column "
inline constexpr int CsvValueUnderEmptyTitle = 1543;

// import report
inline constexpr int RowsOverCapacity = 1545;
inline constexpr int DescriptionUsedTwice = 1546;

// cells that refuse a text
inline constexpr int CellNotAnItem = 1560;
inline constexpr int CellNotACheckBoxWord = 1561;
inline constexpr int CellTooLong = 1562;
inline constexpr int CellControlCharacter = 1563;
inline constexpr int CellReadOnly = 1564;
inline constexpr int CellBeyondLastColumn = 1565;

} // namespace lintara::pointlist::text
