#pragma once

namespace lintara {

// Names for the catalogue's entries, one for each English text in DefaultTexts.cpp and grouped
// as there. The numbers are what language files replace, so they never change.
enum class TextId : int {
    // main window
    Begin = 0,
    Step1 = 1,
    Step2 = 2,
    Step3 = 3,
    Step4 = 4,
    Step5 = 5,
    Step6 = 6,
    Step7 = 7,
    Step8 = 8,
    NoConfigurationOpened = 9,
    UseStep1ToOpen = 10,
    OpenedConfiguration = 11,
    Information = 12,
    Options = 13,
    CloseConfigurator = 14,
    NewConfiguration = 15,
    OpenConfiguration = 16,
    UpdateDevice = 17,
    ProjectNotValid = 18,
    NewVersionAvailable = 19,
    SetCommunication = 20,
    FileExistsOverwriteFile = 21,
    Step9 = 22,

    // New Configuration dialog
    NewConfigurationTitle = 25,
    NewConfigurationHeading = 26,
    NewConfigurationName = 27,
    NewConfigurationOk = 28,
    NewConfigurationCancel = 29,
    ProjectNameNotValid = 30,
    ProjectNameFolderExists = 31,
    ProjectNameEmpty = 32,
    ProjectNameSplitsEdeLine = 2240,

    // Open Configuration dialog
    OpenConfigurationTitle = 33,
    OpenConfigurationHeading = 34,
    AvailableConfigurations = 35,
    OpenConfigurationOk = 36,
    OpenConfigurationCancel = 37,

    // Software Options dialog
    OptionsTitle = 38,
    OptionsHeading = 39,
    Language = 40,
    ConnectionOptions = 41,
    SelectedLanguage = 42,
    Page = 43,
    PageSeparator = 44,
    PreviousPage = 45,
    NextPage = 46,
    EnableInternetConnection = 47,
    CheckUpdateAtStart = 48,
    CheckAvailableUpdate = 49,
    OptionsOk = 50,
    OptionsCancel = 51,
    OptionsNewVersionAvailable = 52,
    NoUpdateAvailable = 53,
    ChangeLanguageFrom = 54,
    ChangeLanguageTo = 55,
    ChangeLanguageQuestion = 56,

    // Ethernet update dialog
    UpdateTitle = 57,
    UpdateInsertAddress = 58,
    UpdateCheckConnection = 59,
    UpdatePing = 60,
    UpdateCancel = 61,
    UpdateNext = 62,
    UpdateOptions = 63,
    UpdateFirmware = 64,
    UpdateReadFirmware = 65,
    UpdateConfiguration = 66,
    UpdateReadConfiguration = 67,
    UpdateExecute = 68,
    DeviceFound = 69,
    DeviceNotFound = 70,
    CheckIpAddress = 71,
    DeviceNotInNetwork = 72,

    // main window: BACnet access step button
    SetBacnetAccess = 107,

    // Set Communication dialog
    CommunicationTitle = 123,
    CommunicationHeading = 124,
    CommunicationOk = 125,
    CommunicationCancel = 126,
    EthernetUpdateGroup = 127,
    BacnetIpGroup = 128,
    IpAddress = 129,
    SubnetMask = 130,
    Gateway = 131,
    Port = 132,
    BacnetDeviceName = 133,
    DeviceIdentifier = 134,
    BacnetMstpGroup = 135,
    Baudrate = 136,
    Parity = 137,
    MacAddress = 138,
    MstpDeviceName = 139,
    BacnetTypeGroup = 140,
    BacnetType = 141,

    // Set Communication dialog: group box buttons
    Collapse = 204,
    Expand = 205,

    // Set Communication dialog: BACnet/IP checks
    IpAddress1Range = 206,
    IpAddress2Range = 207,
    IpAddress3Range = 208,
    IpAddress4Range = 209,
    SubnetMask1Range = 210,
    SubnetMask2Range = 211,
    SubnetMask3Range = 212,
    SubnetMask4Range = 213,
    Gateway1Range = 214,
    Gateway2Range = 215,
    Gateway3Range = 216,
    Gateway4Range = 217,
    PortRange = 218,
    DeviceIdentifierRange = 220,
    MacAddressRange = 222,

    // Set Communication dialog: leave without saving
    ExitWithoutSaving = 267,

    // engineering unit picker
    UnitPickerTitle = 268,
    UnitPickerHeading = 269,
    UnitPickerOk = 270,
    UnitPickerCancel = 271,
    SelectedUnit = 272,
    SelectNewUnit = 273,
    SelectUnitType = 274,
    SelectUnit = 275,
    SelectEngineeringUnit = 276,

    // BACnet Set Access dialog
    BacnetAccessTitle = 442,
    BacnetAccessHeading = 443,
    BacnetAccessOk = 444,
    BacnetAccessCancel = 445,
    BacnetDeleteRow = 446,
    BacnetInsertRow = 447,
    BacnetInRead = 448,
    BacnetInWrite = 449,
    BacnetReadN = 450,
    BacnetReadDataType = 451,
    BacnetReadEngUnit = 452,
    BacnetReadPosition = 453,
    BacnetReadStartBit = 454,
    BacnetReadLength = 455,
    BacnetReadMnemonic = 456,
    BacnetWriteN = 457,
    BacnetWriteDataType = 458,
    BacnetWriteEngUnit = 459,
    BacnetWritePosition = 460,
    BacnetWriteStartBit = 461,
    BacnetWriteLength = 462,
    BacnetWriteMnemonic = 463,
    BacnetErrorRow = 464,
    BacnetReadEngUnitRange = 465,
    BacnetReadPositionRange = 466,
    BacnetReadAnalogInputLength = 467,
    BacnetReadPositiveIntegerLength = 468,
    BacnetReadLargeAnalogLength = 469,
    BacnetReadBitRange = 470,
    BacnetReadTooManyBytes = 471,
    BacnetWriteEngUnitRange = 472,
    BacnetWritePositionRange = 473,
    BacnetWriteBitRange = 474,
    BacnetWriteTooManyBytes = 475,
    BacnetDeleteRowQuestion = 476,

    // BACnet Set Access dialog: length checks
    BacnetReadAnalogValueLength = 931,
    BacnetReadMultiStateInputLength = 932,
    BacnetReadMultiStateValueLength = 933,
    BacnetReadLifeSafetyPointLength = 934,
    BacnetReadLifeSafetyZoneLength = 935,
    BacnetReadAccessDoorLength = 936,
    BacnetReadAccumulatorLength = 937,

    // Set Communication dialog: tooltip of the buttons that unmask a pass phrase
    ShowPassPhrase = 1003,

    // BACnet Set Access dialog: Mnemonic characters that would break the EDE file
    BacnetReadMnemonicSeparator = 1004,
    BacnetWriteMnemonicSeparator = 1005,

    // table editors: a file with more rows than the table holds
    RowsDroppedByOk = 1006,
    OpenTableAnyway = 1007,

    // table editors: OK with filled rows after an empty one
    TableRow = 1008,
    GapLostRows = 1009,
    GapFillIn = 1010,

    // Set Communication dialog: a stored text longer than the device holds
    TextTooLongBy = 1011,
    TextTooLongCharacters = 1012,

    // table editors: a cell holding a control character
    ControlCharacterColumn = 1013,
    ControlCharacterNotSaved = 1014,

    // table editors: paste row
    RowAlreadyUsed = 1041,
    CopyValuesError = 1042,
    CopyRowFirst = 1043,

    // Set Communication dialog: BACnet MS/TP
    DeviceInstance = 1049,
    DeviceInstanceRange = 1050,
    MaxMaster = 1051,
    MaxInfoFrames = 1052,
    MaxMasterRange = 1053,
    MaxInfoFramesRange = 1054,
    Network = 1055,
    NetworkRange = 1056,

    // Set Communication dialog: long descriptions
    LongDescriptions = 1152,
    LongDescriptionsMstp = 1153,

    // BACnet Set Access dialog: row limit
    TooManyRequests = 1154,

    // main window: EDE file step button
    BacnetEdeFile = 1277,

    // Ethernet update dialog: ping and updater faults, the wait for the updater
    PingUnavailable = 1350,
    UpdaterMissing = 1351,
    UpdaterNotStarted = 1352,
    UpdateRequestNotWritten = 1353,
    UpdateRunning = 1354,
    ElapsedTime = 1355,

    // Options dialog: shown while the update check waits for the maker's server
    CheckingForUpdate = 1370,

    // SNMP Set Access dialog: points must lie inside the exchange area
    SnmpReadPositionRange = 1492,
    SnmpReadPastAreaEnd = 1493,
    SnmpWritePositionRange = 1494,
    SnmpWritePastAreaEnd = 1495,

    // exchange-area findings: level names and texts
    LevelError = 1496,
    LevelWarning = 1497,
    LevelNote = 1498,
    RunsPastArea = 1499,
    SharesBits = 1500,
    PartlyCovered = 1501,
    SeveralWriters = 1502,
    NoWriter = 1503,
    NoReader = 1504,

    // exchange-area map window
    AreaMapTitle = 1505,
    MapSnmpToBacnet = 1506,
    MapBacnetToSnmp = 1507,
    MapWrittenOnly = 1508,
    MapReadOnly = 1509,
    MapWired = 1510,
    MapConflict = 1511,
    MapFree = 1512,
    MapTab = 1513,
    MapSaveAsPng = 1514,
    MapClose = 1515,
    MapRow = 1516,
    MapBits = 1517,

    // point lists: import and export buttons
    ImportButton = 1520,
    ExportButton = 1521,
    ExportWorkbookButton = 1522,

    // point lists: reading a CSV file
    CsvRow = 1530,
    CsvNoHeader = 1531,
    CsvUnknownColumn = 1532,
    CsvColumnTwice = 1533,
    CsvMissingColumn = 1534,
    CsvNotCsv = 1535,
    CsvBadBomText = 1536,
    CsvBadText = 1537,
    CsvUtf16 = 1538,
    CsvExtraFields = 1539,
    CsvEmptyKey = 1540,
    CsvReadAsWindows1252 = 1541,
    ColumnSeparator = 1542,
    CsvValueUnderEmptyTitle = 1543,
    CsvCheckBoxText = 2220,
    CsvCellTooManyBytes = 2221,
    CsvUtf16WithoutBom = 2241,
    CsvUtf32 = 2242,
    CsvRowNotUtf8 = 2243,

    // point lists: import report
    RowsOverCapacity = 1545,
    DescriptionUsedTwice = 1546,
    AppendOverwritesRows = 2222,
    ImportEmptiesTable = 2244,

    // grids: cells that refuse a text
    CellNotAnItem = 1560,
    CellNotACheckBoxWord = 1561,
    CellTooLong = 1562,
    CellControlCharacter = 1563,
    CellReadOnly = 1564,
    CellBeyondLastColumn = 1565,
    PasteCellsUnchanged = 1566,
    PasteRowsRefused = 1567,
    PasteRow = 1568,
    CellOutOfRange = 2153,
    PasteRowsUnchanged = 2154,
    DeleteRowsQuestion = 2155,

    // point lists: import preview
    ImportPreviewTitle = 1570,
    ImportReplace = 1571,
    ImportAppend = 1572,
    ImportRowsInFile = 1573,
    ImportRefusedRows = 1574,
    ImportNoFault = 1575,
    ImportOk = 1576,
    ImportCancel = 1577,
    NothingImported = 1578,

    // grids: find
    Find = 1579,
    FindPrevious = 1580,
    FindNext = 1581,

    // point lists: hints of the import and export buttons
    ImportHint = 1582,
    ExportHint = 1583,

    // About box: where the configurations are kept
    DataFolder = 1608,

    // SNMP MIB export
    FileExistsOverwrite = 1916,

    // main window: SNMP step buttons
    SetSnmpAccess = 1917,
    SnmpMib = 1918,

    // Set Communication dialog: BBMD and FDR
    EnableBbmd = 1920,
    AcceptFdr = 1921,

    // Set Communication dialog: SNMP agent
    SnmpVersion = 1933,
    SnmpVersion1 = 1934,
    SnmpVersion2 = 1935,
    SnmpVersion3 = 1936,
    SnmpUser = 1937,
    SecurityLevel = 1938,
    Authority = 1939,
    AuthorityMode = 1940,
    Privacy = 1941,
    PrivacyMode = 1942,

    // Set SNMP Access dialog
    SnmpAccessTitle = 2000,
    SnmpAccessHeading = 2001,
    SnmpAccessOk = 2002,
    SnmpAccessCancel = 2003,
    SnmpDeleteRow = 2004,
    SnmpInsertRow = 2005,
    SnmpCopyRow = 2006,
    SnmpPasteRow = 2007,
    SnmpRead = 2008,
    SnmpWrite = 2009,
    SnmpOkHint = 2010,
    SnmpCancelHint = 2011,
    SnmpDeleteRowHint = 2012,
    SnmpInsertRowHint = 2013,
    SnmpCopyRowHint = 2014,
    SnmpPasteRowHint = 2015,
    SnmpReadN = 2016,
    SnmpReadEnable = 2017,
    SnmpReadCommunity = 2018,
    SnmpReadType = 2019,
    SnmpReadOnChange = 2020,
    SnmpReadOnCmd = 2021,
    SnmpReadOnTimer = 2022,
    SnmpReadTime = 2023,
    SnmpReadPosition = 2024,
    SnmpReadStartBit = 2025,
    SnmpReadNumBits = 2026,
    SnmpReadDescription = 2027,
    SnmpReadIpAddress = 2028,
    SnmpReadMnemonic = 2029,
    SnmpWriteN = 2030,
    SnmpWriteEnable = 2031,
    SnmpWriteCommunity = 2032,
    SnmpWriteType = 2033,
    SnmpWritePosition = 2034,
    SnmpWriteStartBit = 2035,
    SnmpWriteNumBits = 2036,
    SnmpWriteDescription = 2037,
    SnmpWriteMnemonic = 2038,
    SnmpReadEnableHint = 2039,
    SnmpReadCommunityHint = 2040,
    SnmpReadTypeHint = 2041,
    SnmpReadOnChangeHint = 2042,
    SnmpReadOnCmdHint = 2043,
    SnmpReadOnTimerHint = 2044,
    SnmpReadTimeHint = 2045,
    SnmpReadPositionHint = 2046,
    SnmpReadStartBitHint = 2047,
    SnmpReadNumBitsHint = 2048,
    SnmpReadDescriptionHint = 2049,
    SnmpReadIpAddressHint = 2050,
    SnmpReadMnemonicHint = 2051,
    SnmpWriteEnableHint = 2052,
    SnmpWriteCommunityHint = 2053,
    SnmpWriteTypeHint = 2054,
    SnmpWritePositionHint = 2055,
    SnmpWriteStartBitHint = 2056,
    SnmpWriteNumBitsHint = 2057,
    SnmpWriteDescriptionHint = 2058,
    SnmpWriteMnemonicHint = 2059,
    SnmpErrorRow = 2060,
    SnmpReadTypeMissing = 2061,
    SnmpReadTimeRange = 2062,
    SnmpReadPositionMissing = 2063,
    SnmpReadStartBitMissing = 2064,
    SnmpReadStringStartBit = 2065,
    SnmpReadBitsRange = 2066,
    SnmpReadBytesRange = 2067,
    SnmpReadIpAddressInvalid = 2068,
    SnmpWriteTypeMissing = 2069,
    SnmpWritePositionMissing = 2070,
    SnmpWriteStartBitMissing = 2071,
    SnmpWriteStringStartBit = 2072,
    SnmpWriteBitsRange = 2073,
    SnmpWriteBytesRange = 2074,
    SnmpDeleteRowQuestion = 2075,
    SnmpReadCommunityInvalid = 2076,
    SnmpReadDescriptionInvalid = 2077,
    SnmpWriteCommunityInvalid = 2078,
    SnmpWriteDescriptionInvalid = 2079,
    DescriptionsNotDistinct = 2080,
    SnmpReadConversion = 2081,
    SnmpWriteConversion = 2082,
    SnmpReadConversionHint = 2083,
    SnmpWriteConversionHint = 2084,
    SnmpReadConversionMissing = 2085,
    SnmpWriteConversionMissing = 2086,

    // SNMP Set Access dialog: a description that the MIB module already uses as a name
    SnmpReadDescriptionMibName = 2087,
    SnmpWriteDescriptionMibName = 2088,

    // BACnet Set Access dialog: values the configuration image could not hold as they are
    BacnetReadDataTypeUnknown = 2100,
    BacnetWriteDataTypeUnknown = 2101,
    BacnetReadLengthRange = 2102,
    BacnetWriteLengthOfType = 2103,
    BacnetReadMnemonicTooLong = 2104,
    BacnetWriteMnemonicTooLong = 2105,
    BacnetReadRowsAfterEmpty = 2106,
    BacnetWriteRowsAfterEmpty = 2107,

    // configuration check: warnings on the BACnet objects
    BacnetNameNotUnique = 2108,

    // configuration check: texts a spreadsheet would take for a formula
    FormulaLikeText = 2245,

    // SNMP Set Access dialog: values the image or the MIB file would cut, wrap or read otherwise
    SnmpReadCommunityTooLong = 2140,
    SnmpWriteCommunityTooLong = 2141,
    SnmpReadDescriptionTooLong = 2142,
    SnmpWriteDescriptionTooLong = 2143,
    SnmpReadTypeUnknown = 2144,
    SnmpWriteTypeUnknown = 2145,
    SnmpReadConversionUnknown = 2146,
    SnmpWriteConversionUnknown = 2147,
    SnmpReadStartBitRange = 2148,
    SnmpWriteStartBitRange = 2149,
    SnmpReadTimeUnusedRange = 2150,
    SnmpReadRowsAfterEmpty = 2151,
    SnmpWriteRowsAfterEmpty = 2152,

    // Both table dialogs: closing without OK while the tables hold edits
    TableChangesDiscard = 2166,

    // Configuration check: stored communication parameters
    ParGenRootName = 2180,
    ParGenValueNotInList = 2181,
    ParGenTextTooLong = 2182,
    ParGenElementMissing = 2183,
    MaxMasterBelowMacAddress = 2184,
    ParGenElementNotText = 2185,

    // Two programs writing one configuration
    ConfigurationInUse = 2260,
    FileChangedSinceLoaded = 2261,
    FileChangedChoice = 2262,
    ReloadButton = 2263,
    OverwriteButton = 2264,

    // Writing an output: the configuration check's errors keep it from being written
    OutputRefusedByCheck = 2300,
    FurtherErrors = 2305,

    // configuration check: rows a file holds after the table's last filled key
    BacnetReadRowWithoutType = 2301,
    BacnetWriteRowWithoutType = 2302,
    SnmpReadRowWithoutCommunity = 2303,
    SnmpWriteRowWithoutCommunity = 2304,

    // Communication values the device could not work with
    SubnetMaskNotContiguous = 2333,
    IpAddressNotAHost = 2334,
    SnmpUserEmpty = 2335,
    AuthPassphraseTooShort = 2336,
    PrivPassphraseTooShort = 2337,
    GatewayOutsideSubnet = 2338,

    // Device update: the firmware file, going back, the updater's outcome
    UpdateFirmwareMissing = 2339,
    UpdateBack = 2340,
    UpdaterFinished = 2341,
    UpdaterExitCode = 2342,
    UpdaterStillRunning = 2343,
    UpdaterCrashed = 2344,

    // The virtual converter's window
    SimulateStep = 2361,
    SimulateTitle = 2362,
    SimulateStart = 2363,
    SimulateStop = 2364,
    SimulateClose = 2365,
    SimulatePort = 2366,
    SimulateServing = 2367,
    SimulateStopped = 2368,
    SimulateObjectColumn = 2370,
    SimulatePlaceColumn = 2371,
    SimulateValueColumn = 2372,
    SimulateSetValue = 2373,
    SimulateRecent = 2374,
    SimulateValueRefused = 2375,
    SimulateSnmpPort = 2376,
    SimulateSnmpServing = 2377,
    SimulateSnmpNotServed = 2378,
    SimulateSnmpPortRefused = 2379,
    SimulateChanged = 2386,
    SimulateObjectsTab = 2387,
    SimulateAreaTab = 2388,
    SimulateByteValue = 2389,
};

// The entry's number, for where one is stored or compared with a file's.
constexpr int entryNumber(TextId id) { return static_cast<int>(id); }

} // namespace lintara
