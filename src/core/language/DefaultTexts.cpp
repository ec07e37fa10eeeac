/*
 * Holds the built-in English interface texts as a constant table of entry numbers and strings, and
 * hands it out as a read-only view. The table is sparse: it lists only the entries that have a
 * text, and a text is known by its number, not by its place in the array. A check run by the
 * compiler walks the table once and stops the build when the numbers are out of order, repeated or
 * beyond the catalogue. Nothing is built or changed at run time, so englishDefaultTexts() needs no
 * set-up call before it.
 */
#include "core/language/DefaultTexts.h"

namespace lintara {

namespace {

// Entry numbers run from 0 to 2399; the highest one listed is 2344. Blanks at the ends of a text
// belong to it: "Row " is a fragment that leaves room for a number. Where a text is split over two
// source lines the pieces join without a separator, so the blank before the closing quote is
// needed. Equal texts under different numbers, such as the "OK" of 28 and 36, are separate
// entries. Limits inside texts are plain words: the 32 bits of 2066 and the 16 bytes of 2067 do
// not follow kMaxIntegerBits and kMaxStringBytes when those change.
constexpr int kCatalogueSize = 2400;

// Entries not listed here hold a single blank.
constexpr DefaultText kTexts[] = {
    // main window
    {0, "Begin"},
    {1, "Step 1"},
    {2, "Step 2"},
    {3, "Step 3"},
    {4, "Step 4"},
    {5, "Step 5"},
    {6, "Step 6"},
    {7, "Step 7"},
    {8, "Step 8"},
    {9, "None Configuration Opened "},
    {10, "Use Step1 to open or create new configuration"},
    {11, "Opened Configuration of the Converter : "},
    {12, "Information"},
    {13, "Options"},
    {14, "Close Configurator"},
    {15, "New Configuration"},
    {16, "Open Configuration"},
    {17, "Update Device"},
    {18, "Error! Project not Valid"},
    {19, "New Version Available. Click Here for more Details"},
    {20, "Set Communication"},
    {21, "The File already exists! Do you want to overwrite the file?"},
    {22, "Step 9"},
    // New Configuration dialog
    {25, "Create New Configuration"},
    {26, "Create New Configuration"},
    {27, "Name of the new Configuration"},
    {28, "OK"},
    {29, "Cancel"},
    {30, "Error! Name project is not valid"},
    {31, "Error! Name project is not valid because directory already exists"},
    {32, "Error! Name Project is not valid"},
    // Open Configuration dialog
    {33, "Open Configuration"},
    {34, "Open an Existing Configuration"},
    {35, "List of Avaliable Configurations"},
    {36, "OK"},
    {37, "Cancel"},
    // Software Options dialog
    {38, "Software Options"},
    {39, "Software Options"},
    {40, "Language"},
    {41, "Connection Options"},
    {42, "Selected Language : "},
    {43, "Page "},
    {44, " / "},
    {45, "Previous"},
    {46, "Next"},
    {47, "Enable Internet Connection"},
    {48, "Check Software Update at Start of Program"},
    {49, "Check Available Update"},
    {50, "OK"},
    {51, "Cancel"},
    {52, "New Version Available. Click Here for more Details"},
    {53, "No Update Available"},
    {54, "Do you want to change the Language from "},
    {55, " to "},
    {56, "?"},
    // Ethernet update dialog
    {57, "Update Firmware from Etherner (UDP)"},
    {58, "Insert the IP Address of "},
    {59, "Check the Connection the device"},
    {60, "Ping"},
    {61, "Cancel"},
    {62, "Next"},
    {63, "Update Device Options"},
    {64, "Firmware"},
    {65, "Read Firmware when finish"},
    {66, "Configuration"},
    {67, "Read Configuration when finish"},
    {68, "Execute update firmware"},
    {69, "Device Found!"},
    {70, "Device Not Found!"},
    {71, "Error!!! Check the Ip Address"},
    {72, "Device not found in network"},
    // main window: BACnet access step button
    {107, "Set BACnet Access"},
    // Set Communication dialog
    {123, "Set Communication"},
    {124, "Set Communication Setting"},
    {125, "OK"},
    {126, "Cancel"},
    {127, " Ethernet Update "},
    {128, " BACnet "},
    {129, "IP ADDRESS"},
    {130, "SUBNET Mask"},
    {131, "GATEWAY"},
    {132, "Port"},
    {133, "BACnet Device Name"},
    {134, "Device Identifier"},
    {135, " BACnet "},
    {136, "Baudrate"},
    {137, "Parity"},
    {138, "MAC Address"},
    {139, "BACnet Device Name"},
    {140, " BACnet Type "},
    {141, "Type"},
    // Set Communication dialog: group box buttons
    {204, "Collapse"},
    {205, "Expand"},
    // Set Communication dialog: BACnet/IP checks
    {206, "Error BACnet!! IP Address 1 must be between 0 and 255"},
    {207, "Error BACnet!! IP Address 2 must be between 0 and 255"},
    {208, "Error BACnet!! IP Address 3 must be between 0 and 255"},
    {209, "Error BACnet!! IP Address 4 must be between 0 and 255"},
    {210, "Error BACnet!! SUBNET Mask 1 must be between 0 and 255"},
    {211, "Error BACnet!! SUBNET Mask 2 must be between 0 and 255"},
    {212, "Error BACnet!! SUBNET Mask 3 must be between 0 and 255"},
    {213, "Error BACnet!! SUBNET Mask 4 must be between 0 and 255"},
    {214, "Error BACnet!! GATEWAY IP 1 must be between 0 and 255"},
    {215, "Error BACnet!! GATEWAY IP 2 must be between 0 and 255"},
    {216, "Error BACnet!! GATEWAY IP 3 must be between 0 and 255"},
    {217, "Error BACnet!! GATEWAY IP 4 must be between 0 and 255"},
    {218, "Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001"},
    {220, "Error BACnet!! Device Identifier must be between 0 and 4194303"},
    {222, "Error BACnet!! MAC Address must be between 0 and 127"},
    // Set Communication dialog: leave without saving
    {267, "Do you want to exit without saving changes?"},
    // engineering unit picker
    {268, "Select the BACnet Engineering Unit"},
    {269, "Select the BACnet Engineering Unit"},
    {270, "OK"},
    {271, "Cancel"},
    {272, "Selected BACnet Engineering Unit"},
    {273, "Select a New BACnet Engineering Unit"},
    {274, "Select the Type"},
    {275, "Select Unit"},
    {276, "Select Engineering Unit"},
    // BACnet Set Access dialog
    {442, "BACnet Set Access"},
    {443, "BACnet Set Access"},
    {444, "OK"},
    {445, "Cancel"},
    {446, "Delete Row"},
    {447, "Insert Row"},
    {448, "BACnet in Read"},
    {449, "BACnet in Write"},
    {450, "N"},
    {451, "Data Type"},
    {452, "Eng. Unit"},
    {453, "Position"},
    {454, "Start Bit"},
    {455, "Length"},
    {456, "Mnemonic"},
    {457, "N"},
    {458, "Data Type"},
    {459, "Eng. Unit"},
    {460, "Position"},
    {461, "Start Bit"},
    {462, "Length"},
    {463, "Mnemonic"},
    {464, "Error row "},
    {465, "!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
    {466, "!! [BACnet in Read] Position must be between 0 and "},
    {467, "!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and 4"},
    {468,
     "!! [BACnet in Read] Length with variable \"Positive Integer Value\" must be between 1 and 4"},
    {469,
     "!! [BACnet in Read] Length with variable \"Large Analog Value\" must be between 1 and 8"},
    {470, "!! [BACnet in Read] Bit must be between 0 and 7"},
    {471, "!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
    {472, "!! [BACnet in Write] Eng. Unit must be between 0 and 65535"},
    {473, "!! [BACnet in Write] Position must be between 0 and "},
    {474, "!! [BACnet in Write] Bit must be between 0 and 7"},
    {475, "!! [BACnet in Write] Too many bytes to save starting from the Position indicate"},
    {476, "Are you sure to delete the Row number "},
    // BACnet Set Access dialog: length checks
    {931, "!! [BACnet in Read] Length with variable \"Analog Value\" must be between 1 and 4"},
    {932, "!! [BACnet in Read] Length with variable \"Multi State Input\" must be between 1 and 4"},
    {933, "!! [BACnet in Read] Length with variable \"Multi State Value\" must be between 1 and 4"},
    {934, "!! [BACnet in Read] Length with variable \"Life Safety Point\" must be 1 or 2"},
    {935, "!! [BACnet in Read] Length with variable \"Life Safety Zone\" must be 1 or 2"},
    {936, "!! [BACnet in Read] Length with variable \"Access Door\" must be equal to 1"},
    {937, "!! [BACnet in Read] Length with variable \"Accumulator\" must be between 1 and 4"},
    // Set Communication dialog: tooltip of the buttons that unmask a pass phrase
    {1003, "Show or hide the pass phrase"},
    // BACnet Set Access dialog: Mnemonic characters that would break the EDE file
    {1004, "!! [BACnet in Read] Mnemonic must not contain \";\" or a line break"},
    {1005, "!! [BACnet in Write] Mnemonic must not contain \";\" or a line break"},
    // table editors: a file with more rows than the table holds
    {1006, "The file holds more rows than this table can show. Rows that would be dropped by OK: "},
    {1007, ". Open the table anyway?"},
    // table editors: OK with filled rows after an empty one
    {1008, "Row "},
    {1009, " is empty; the filled rows after it would not be saved: "},
    {1010, ". Fill in the row or delete it."},
    // Set Communication dialog: a stored text longer than the device holds
    {1011, " is too long for the device by "},
    {1012, " characters."},
    // table editors: a cell holding a control character
    {1013, ", column "},
    {1014, ": the cell holds a control character, which cannot be saved. Remove it."},
    // table editors: paste row
    {1041, "Row Already used. Do you want to overwrite the values?"},
    {1042, "Error in the Copy values!!! Copy a valid row before Paste it"},
    {1043, "Error!!! Copy a valid row before Paste it"},
    // Set Communication dialog: BACnet MS/TP
    {1049, "Device Instance"},
    {1050, "Error BACnet!! Device Instance must be between 0 and 4194303"},
    {1051, "Max Master"},
    {1052, "Max Info Frames"},
    {1053, "Error BACnet!! Max Master must be between 1 and 127"},
    {1054, "Error BACnet!! Max Info Frames must be between 1 and 100"},
    {1055, "Network"},
    {1056, "Error BACnet!! Network must be between 1 and 65534"},
    // Set Communication dialog: long descriptions
    {1152, "BACnet description up to 32 chars"},
    {1153, "BACnet description up to 32 chars"},
    // BACnet Set Access dialog: row limit
    {1154, "Error!! Too many Requests. Max requests "},
    // main window: EDE file step button
    {1277, "BACnet EDE File"},
    // Ethernet update dialog: ping and updater faults, the wait for the updater
    {1350, "No way to send a ping is available on this computer: "},
    {1351, "The update program was not found: "},
    {1352, "The update program could not be started: "},
    {1353, "The update request file could not be written, so the update was not started: "},
    {1354, "Updating the device. The tool waits until the update program ends."},
    {1355, "Elapsed time: "},
    // Options dialog: shown while the update check waits for the maker's server
    {1370, "Checking for Update..."},
    // SNMP Set Access dialog: points must lie inside the exchange area
    {1492, "!! [SNMP Read] Position must be between 0 and 1023"},
    {1493, "!! [SNMP Read] Too many bits to save starting from the Position and Start Bit "
           "indicated: the exchange area ends at byte 1023"},
    {1494, "!! [SNMP Write] Position must be between 0 and 1023"},
    {1495, "!! [SNMP Write] Too many bits to save starting from the Position and Start Bit "
           "indicated: the exchange area ends at byte 1023"},
    // exchange-area findings: level names and texts
    {1496, "Error"},
    {1497, "Warning"},
    {1498, "Note"},
    {1499, "runs past the end of the exchange area (byte 1023)"},
    {1500, "shares bits with another writer: "},
    {1501, "is only partly covered by its writer: "},
    {1502, "takes bits of more than one writer: "},
    {1503, "is fed by no writer: its value never changes"},
    {1504, "is read by no reader"},
    // exchange-area map window
    {1505, "Exchange Area Map"},
    {1506, "SNMP \u2192 BACnet"},
    {1507, "BACnet \u2192 SNMP"},
    {1508, "written only"},
    {1509, "read only"},
    {1510, "wired"},
    {1511, "conflict"},
    {1512, "free"},
    {1513, "Map"},
    {1514, "Save as PNG"},
    {1515, "Close"},
    {1516, "row "},
    {1517, "bits "},
    // point lists: import and export buttons
    {1520, "Import\u2026"},
    {1521, "Export\u2026"},
    {1522, "Export workbook\u2026"},
    // point lists: reading a CSV file
    {1530, "CSV row "},
    {1531, "The file is empty: its first line must name the columns"},
    {1532, "Unknown column in the first line: "},
    {1533, "Column named twice in the first line: "},
    {1534, "Column missing from the first line: "},
    {1535, "The file is not valid CSV: "},
    {1536, "The file starts with a UTF-8 byte-order mark but is not valid UTF-8 text"},
    {1537, "The file is neither UTF-8 nor Windows-1252 text"},
    {1538, "The file is UTF-16 text; save it as CSV in UTF-8"},
    {1539, ": more fields than the first line names columns"},
    {1540, ": the row has no "},
    {1541, "The file is not UTF-8 text and was read as Windows-1252"},
    {1542, ", column "},
    {1543, ": a value stands under an empty column title"},
    // point lists: import report
    {1545, "Rows beyond the table's capacity, refused: "},
    {1546, "!! The Description is used by another enabled row: "},
    // grids: cells that refuse a text
    {1560, ": not one of the column's items"},
    {1561, ": a check box takes Y or N (also 1/0, yes/no, true/false)"},
    {1562, ": too long, the most characters allowed are "},
    {1563, ": holds a control character, which the table file cannot store"},
    {1564, ": the column is read-only"},
    {1565, ": beyond the last column"},
    {1566, "Some cells were left unchanged:"},
    {1567, "Rows beyond the end of the table, refused: "},
    {1568, "Row "},
    // point lists: import preview
    {1570, "Import Point List"},
    {1571, "Replace the table"},
    {1572, "Append to the table"},
    {1573, "Rows in the file: "},
    {1574, "Rows the check would refuse: "},
    {1575, "The check refuses no row."},
    {1576, "OK"},
    {1577, "Cancel"},
    {1578, "The file was not imported:"},
    // grids: find
    {1579, "Find"},
    {1580, "Previous (Shift+F3)"},
    {1581, "Next (F3)"},
    // point lists: hints of the import and export buttons
    {1582, "Read the rows of a CSV point list into this table; a preview shows them first"},
    {1583, "Write this table as a CSV point list"},
    // About box: where the configurations are kept
    {1608, "Data folder :"},
    // SNMP MIB export
    {1916, "File already exists. Do you want to overwrite?"},
    // main window: SNMP step buttons
    {1917, "Set SNMP Access"},
    {1918, "SNMP MIB"},
    // Set Communication dialog: BBMD and FDR
    {1920, "Enable BBMD"},
    {1921, "Accept FDR"},
    // Set Communication dialog: SNMP agent
    {1933, "Version"},
    {1934, "1"},
    {1935, "2"},
    {1936, "3"},
    {1937, "User"},
    {1938, "Security Level"},
    {1939, "Authority"},
    {1940, "Authority Mode"},
    {1941, "Privacy"},
    {1942, "Privacy Mode"},
    // Set SNMP Access dialog
    {2000, "Set SNMP Access"},
    {2001, "Set SNMP Access"},
    {2002, "OK"},
    {2003, "Cancel"},
    {2004, "Delete Row"},
    {2005, "Insert Row"},
    {2006, "Copy Row"},
    {2007, "Paste Row"},
    {2008, "SNMP Read"},
    {2009, "SNMP Write"},
    {2010, "Confirm and save the SNMP Trap List"},
    {2011, "Exit without save the SNMP Trap List"},
    {2012, "Delete the selected Row in the table"},
    {2013, "Insert a Row in the Table"},
    {2014, "Copy all Fields of the Selected Row"},
    {2015, "Paste the Copied Fields in the Selected Row"},
    {2016, "N"},
    {2017, "Enable"},
    {2018, "Community Name"},
    {2019, "Type"},
    {2020, "On Change"},
    {2021, "On CMD"},
    {2022, "On Timer"},
    {2023, "Time (ms)"},
    {2024, "Position"},
    {2025, "Start Bit"},
    {2026, "Num Bits/Bytes"},
    {2027, "Description"},
    {2028, "IP Address"},
    {2029, "Mnemonic"},
    {2030, "N"},
    {2031, "Enable"},
    {2032, "Community Name"},
    {2033, "Type"},
    {2034, "Position"},
    {2035, "Start Bit"},
    {2036, "Num Bits/Bytes"},
    {2037, "Description"},
    {2038, "Mnemonic"},
    {2039, "Enable/Disable the Row with the SNMP Trap Request"},
    {2040, "Insert the Community Name for the SNMP Trap (Max 15 characters)"},
    {2041, "Insert the Type of SNMP Trap (Int or String)"},
    {2042, "Enable/Disable the possibility to Send the SNMP Trap when a Data Change Value"},
    {2043, "Enable/Disable the possibility to Send the SNMP Trap when a Command Arrive"},
    {2044, "Enable/Disable the possibility to Send the SNMP Trap cyclically on Timer"},
    {2045, "Insert the Time in Milliseconds between two SNMP Trap"},
    {2046, "Insert the Position of Array where to Read the data"},
    {2047, "Insert the Start Bit of Array where to Read the data"},
    {2048, "Insert the Number of Bits of SNMP Trap"},
    {2049, "Insert the Description for the SNMP Trap (Max 15 characters)"},
    {2050, "Insert the IP Address destination of SNMP Trap"},
    {2051, "Insert a Description of SNMP Trap"},
    {2052, "Enable/Disable the Row with the SNMP Trap Request"},
    {2053, "Insert the Community Name for the SNMP Trap (Max 15 characters)"},
    {2054, "Insert the Type of SNMP Trap (Int or String)"},
    {2055, "Insert the Position of Array where to Write the data"},
    {2056, "Insert the Start Bit of Array where to Write the data"},
    {2057, "Insert the Number of Bits of SNMP Trap"},
    {2058, "Insert the Description for the SNMP Trap (Max 15 characters)"},
    {2059, "Insert a Description of SNMP Trap"},
    {2060, "Error row "},
    {2061, "!! [SNMP Read] Type must be selected"},
    {2062, "!! [SNMP Read] Time must be between 1 and 1000000000 ms"},
    {2063, "!! [SNMP Read] Position must be selected"},
    {2064, "!! [SNMP Read] Start Bit must be selected"},
    {2065, "!! [SNMP Read] Start Bit must be 0 if Type is String"},
    {2066, "!! [SNMP Read] Num Bits/Bytes must be between 1 and 32 bits"},
    {2067, "!! [SNMP Read] Num Bits/Bytes must be between 1 and 16 bytes"},
    {2068, "!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {2069, "!! [SNMP Write] Type must be selected"},
    {2070, "!! [SNMP Write] Position must be selected"},
    {2071, "!! [SNMP Write] Start Bit must be selected"},
    {2072, "!! [SNMP Write] Start Bit must be 0 if Type is String"},
    {2073, "!! [SNMP Write] Num Bits/Bytes must be between 1 and 32 bits"},
    {2074, "!! [SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes"},
    {2075, "Are you sure to delete the Row number "},
    {2076, "!! [SNMP Read] Community Name is not correct (allowed characters are \"a\"..\"z\", "
           "\"A\"..\"Z\" and \"0\"..\"9\")"},
    {2077,
     "!! [SNMP Read] Description is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" "
     "and \"0\"..\"9\"). First character must be a letter and must be lowercase"},
    {2078, "!! [SNMP Write] Community Name is not correct (allowed characters are \"a\"..\"z\", "
           "\"A\"..\"Z\" and \"0\"..\"9\")"},
    {2079,
     "!! [SNMP Write] Descrtiption is not correct (allowed characters are \"a\"..\"z\", "
     "\"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be lowercase"},
    {2080, "Error!! The Descriptions must be all differents"},
    {2081, "Conversion"},
    {2082, "Conversion"},
    {2083, "Select the Data Conversion from Float to Int"},
    {2084, "Select the Data Conversion from Int to Float"},
    {2085, "!! [SNMP Read] Conversion must be selected"},
    {2086, "!! [SNMP Write] Conversion must be selected"},
    // SNMP Set Access dialog: a description that the MIB module already uses as a name
    {2087, "!! [SNMP Read] Description must not be a name the MIB file defines itself: "},
    {2088, "!! [SNMP Write] Description must not be a name the MIB file defines itself: "},
    // BACnet Set Access dialog: values the configuration image could not hold as they are
    {2100, "!! [BACnet in Read] Data Type must be one of the types this table lists"},
    {2101, "!! [BACnet in Write] Data Type must be one of the types this table lists"},
    {2102, "!! [BACnet in Read] Length must be empty or between 0 and 255"},
    {2103, "!! [BACnet in Write] Length must be the length of its Data Type: "},
    {2104, "!! [BACnet in Read] Mnemonic is too long for the device; characters at most: "},
    {2105, "!! [BACnet in Write] Mnemonic is too long for the device; characters at most: "},
    {2106, "!! [BACnet in Read] Data Type is empty, but rows after it are filled: fill in the row "
           "or delete it"},
    {2107, "!! [BACnet in Write] Data Type is empty, but rows after it are filled: fill in the "
           "row or delete it"},
    // configuration check: warnings on the BACnet objects
    {2108, "the object name is not unique within the device; it is also the name of "},
    // SNMP Set Access dialog: values the image or the MIB file would cut, wrap or read otherwise
    {2140, "!! [SNMP Read] Community Name must have at most 15 characters"},
    {2141, "!! [SNMP Write] Community Name must have at most 15 characters"},
    {2142, "!! [SNMP Read] Description must have at most 15 characters"},
    {2143, "!! [SNMP Write] Description must have at most 15 characters"},
    {2144, "!! [SNMP Read] Type must be Int or String"},
    {2145, "!! [SNMP Write] Type must be Int or String"},
    {2146, "!! [SNMP Read] Conversion must be one of its list: None, Float, Float * 10, "
           "Float * 100, Float / 10, Float / 100"},
    {2147, "!! [SNMP Write] Conversion must be one of its list: None, Float, Float * 10, "
           "Float * 100, Float / 10, Float / 100"},
    {2148, "!! [SNMP Read] Start Bit must be between 0 and 7"},
    {2149, "!! [SNMP Write] Start Bit must be between 0 and 7"},
    {2150, "!! [SNMP Read] Time must be empty or between 0 and 1000000000 ms"},
    {2151, "!! [SNMP Read] Community Name is empty, which ends the table; filled rows after it "
           "are neither checked nor saved: "},
    {2152, "!! [SNMP Write] Community Name is empty, which ends the table; filled rows after it "
           "are neither checked nor saved: "},
    // ParGen.xml: stored values the configuration check refuses
    {2180, "The root element is not Par_Gen but: "},
    {2181, "The stored value is not one of its element's values: "},
    {2182, "The text is longer than the device holds (characters too many): "},
    {2183, "The element is missing; the device would take another default than the editor "
           "shows: "},
    {2184, "MS/TP Max Master is below the station's own MAC address: "},
    {2185, "The element holds more than a text; the device would take its default: "},
    // point lists: reading a CSV file
    {2220, ": a check box holds Y (set) or N (not set), and any other text would read as not "
           "set: "},
    {2221, ": longer than the table files' readers take, the most bytes allowed are "},
    // point lists: import report
    {2222, "Appending would overwrite the filled rows after the table's empty row "},
    // New Configuration dialog: a name the EDE file cannot hold
    {2240, "Error! Name project is not valid: a \";\" would split the EDE file's lines"},
    // point lists: reading a CSV file
    {2241, "The file is UTF-16 text without a byte-order mark; save it as CSV in UTF-8"},
    {2242, "The file is UTF-32 text; save it as CSV in UTF-8"},
    {2243, ": the row is not UTF-8 text like the rest of the file; save the file again as CSV in "
           "UTF-8"},
    // point lists: import report
    {2244, "The file names the columns but holds no rows: importing it would empty the table"},
    // configuration check: texts a spreadsheet would take for a formula
    {2245, "begins with \"=\", \"+\", \"-\" or \"@\": a spreadsheet opening the CSV or EDE "
           "file may run it as a formula"},
    // Two programs writing one configuration
    {2260, "Another program is reading or writing this configuration and did not finish in "
           "time, so nothing was done here; try again when it has finished. The folder: "},
    {2261, "Another program has changed this file since this window loaded it: "},
    {2262, "Reload shows the file as it is now and drops the changes made here. Overwrite "
           "replaces the file with what this window holds and drops the other program's changes. "
           "Cancel keeps editing."},
    {2263, "Reload"},
    {2264, "Overwrite"},
    // Writing an output: the configuration check's errors keep it from being written
    {2300, "The configuration has errors, so nothing was written. Mend them and try again:"},
    // configuration check: rows a file holds after the table's last filled key
    {2301, "!! [BACnet in Read] The row has no Data Type: give it one or delete the row"},
    {2302, "!! [BACnet in Write] The row has no Data Type: give it one or delete the row"},
    {2303, "!! [SNMP Read] The row is enabled but has no Community Name: give it one or delete "
           "the row"},
    {2304, "!! [SNMP Write] The row is enabled but has no Community Name: give it one or delete "
           "the row"},
    {2305, "... and further errors (lintara-cli check lists them all): "},
    // Communication values the device could not work with
    {2333, "Error BACnet!! The SUBNET Mask must be contiguous: all its set bits come before its "
           "clear ones (for example 255.255.255.0)"},
    {2334, "Error BACnet!! The IP Address is the network or broadcast address of its subnet; "
           "give the device a host address"},
    {2335, "Error SNMP!! SNMPv3 with authentication needs a user name"},
    {2336, "Error SNMP!! The SNMPv3 authentication pass phrase must have at least 8 characters"},
    {2337, "Error SNMP!! The SNMPv3 privacy pass phrase must have at least 8 characters"},
    {2338, "The gateway is outside the subnet of the IP Address and SUBNET Mask, so the device "
           "cannot reach it: "},
    // Device update: the firmware file, going back, the updater's outcome
    {2339, "The firmware file is not there, so the update was not started: "},
    {2340, "< Back"},
    {2341, "The updater has finished"},
    {2342, "The updater ended with exit code "},
    {2343, "The updater is still running; its own window shows the outcome"},
    {2344, "The updater stopped abnormally"},
};

// Being constexpr, this can run inside the static_assert below, so the table is checked during
// compilation and costs nothing at start-up. Gaps are allowed, as the numbers need only rise: 25
// may follow 22. A new text has to be inserted at the place its number demands, not appended to
// the group it belongs to by subject; that is why texts of one dialog are spread over several
// groups. Between 22 and 25, for instance, only 23 and 24 are free.
constexpr bool entriesAscendingAndInRange() {
    // One below the lowest valid number, so that entry 0 passes the first comparison while a
    // negative first entry fails it. Starting from 0 would refuse the table's own first entry.
    int previous = -1;
    // Comparing neighbours is enough: if each number is above the one before it, no two entries
    // anywhere in the table can be equal, and a single pass proves both order and uniqueness.
    for (const DefaultText& text : kTexts) {
        // The "<=" refuses a repeated number as well as a falling one: a second 22 after 22 fails,
        // and so does 21 after 22, whereas 25 after 22 passes. The second half refuses 2400 and
        // above, since the catalogue's last number is 2399. It is tested for each entry, though in
        // a rising table the last one would be enough.
        if (text.entry <= previous || text.entry >= kCatalogueSize) return false;
        // Reached only by an entry that passed, so `previous` is the highest number seen so far.
        previous = text.entry;
    }
    // An empty table would pass too, but C++ has no array without elements, so at least one entry
    // was compared.
    return true;
}

// A misplaced, doubled or too large number stops the build here, so users of the table may rely on
// the order, for example to find an entry by binary search. Only the numbers are checked. A text
// put under the wrong number, a fragment that lost its blank or a limit that no longer matches the
// code still compiles. When a new entry needs a number of 2400 or more, kCatalogueSize has to grow
// first.
static_assert(entriesAscendingAndInRange(),
              "default texts must be in strictly ascending entry order within the catalogue");

} // namespace

// The view covers the listed entries only, and its index is not the entry number: entries 0 to 22
// fill the indexes 0 to 22, but index 23 holds entry 25. Callers must go by the `entry` member.
// The span takes its length from the array, so it follows when texts are added. It copies nothing;
// the array has static storage duration, so the view stays valid for as long as the program runs,
// and its elements are const, so a caller that wants to replace texts needs a copy of its own.
std::span<const DefaultText> englishDefaultTexts() { return kTexts; }

} // namespace lintara
