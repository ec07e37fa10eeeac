/*
 * Fills in the communication parameters, the two BACnet grids and the two SNMP grids in memory,
 * passes them through the matching checks and writes them as three files into the given folder.
 * writeLargestConfiguration calls the three writers in turn; they share nothing but the folder,
 * and none reads what another wrote. A failed check or write prints its reason and ends the
 * program, so a normal return means that the three files were written.
 */
#pragma once

// The largest configuration the editors allow, written into a folder for the benchmarks:
// 1000 read and 1000 write BACnet objects (2000 in all), 256 + 256 enabled SNMP points and every
// parameter set, with the texts as long as the editors let them be.
#include "core/common/Outcome.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/projects/ConfigurationFolder.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/PointTables.h"
#include "core/tables/SnmpTable.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

namespace lintara::bench {

// Ends the process through std::exit, which does not unwind the stack: destructors of the callers'
// local objects do not run.
[[noreturn]] inline void fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}
inline void check(const Outcome& r) {
    if (!r.ok) fail(r.message);
}

inline void writeLargestParameters(const ConfigurationFolder& folder) {
    CommunicationSettings p;
    p.ipAddress = {"10", "20", "30", "40"};
    p.subnetMask = {"255", "255", "0", "0"};
    p.gateway = {"10", "20", "0", "1"};
    p.gatewayEnabled = true;
    p.udpPort = "47809";
    p.deviceName = "converter-hall1";
    p.deviceInstance = "4194302";
    p.longDescriptionsIp = p.longDescriptionsMstp = false;
    p.snmpStationName = "snmpconverter01";
    p.snmpContact = "facility-office1";
    p.snmpLocation = "building-7-hall2";
    p.snmpV1 = p.snmpV2c = p.snmpV3 = true;
    p.snmpUser = "administrator-01234";
    p.securityLevel = 2;
    p.authPassphrase = "authentication1";
    p.authMode = 1;
    p.privPassphrase = "privacyphrase01";
    p.privMode = 1;
    // A result that tests true is a fault. The check comes before the write, so a rejected set of
    // parameters is not written.
    if (findCommunicationFault(p)) fail("the parameters do not pass their check");
    check(writeCommunicationSettings(folder.communicationFile(), p));
}

inline void writeLargestBacnetTable(const ConfigurationFolder& folder) {
    static const char* const kRead[] = {"Analog Input", "Analog Value", "Binary Input",
                                        "Positive Integer Value", "Multi State Input"};
    static const char* const kWrite[] = {"Analog Out", "Binary Out", "Integer Value",
                                         "Multi State Output", "Access Door"};
    // Runs parallel to kWrite: the same r % 5 picks the type and its length, so row 1 gets Binary
    // Out with 1 and row 5 gets Analog Out with 4. Reorder the two arrays together.
    static const char* const kWriteLength[] = {"4", "1", "4", "4", "1"};
    RowStore read = makeBacnetGrid(false, 2000);
    RowStore write = makeBacnetGrid(true, 2000);
    // Rows count from 1. Half of the 2000 rows in each grid are filled; the rest stay as
    // makeBacnetGrid made them.
    for (int r = 1; r <= 1000; ++r) {
        const std::string n = std::to_string(r);
        read.setCell(r, bacnet::DataType, kRead[r % 5]);
        read.setCell(r, bacnet::EngUnit, "62");
        // Steps by 4 and starts over after 256 rows: row 1 gets 0, row 256 gets 1020 and row 257
        // gets 0 again, so Position plus Length does not exceed 1024.
        read.setCell(r, bacnet::Position, std::to_string((r - 1) % 256 * 4));
        read.setCell(r, bacnet::StartBit, "0");
        read.setCell(r, bacnet::Length, "4");
        read.setCell(r, bacnet::Swap, "N");
        // Zeros pad the number to 8 digits, which gives 16 characters in every row, as in
        // RoomTemp00000007. The subtraction is unsigned, so the number must not have more than 8
        // digits; 1000 has 4.
        read.setCell(r, bacnet::Mnemonic, "RoomTemp" + std::string(8 - n.size(), '0') + n);
        write.setCell(r, bacnet::DataType, kWrite[r % 5]);
        write.setCell(r, bacnet::EngUnit, "95");
        write.setCell(r, bacnet::Position, std::to_string((r - 1) % 256 * 4));
        write.setCell(r, bacnet::StartBit, std::to_string(r % 8));
        write.setCell(r, bacnet::Length, kWriteLength[r % 5]);
        write.setCell(r, bacnet::Swap, "N");
        // The prefix is one letter shorter and the number one digit longer, so this too has 16
        // characters: PumpCmd000000007.
        write.setCell(r, bacnet::Mnemonic, "PumpCmd" + std::string(9 - n.size(), '0') + n);
    }
    if (checkBacnetTables(read, write, 2000)) fail("the BACnet table does not pass its check");
    check(writeBacnetTable(folder.bacnetTableFile(), read, write));
}

// The SNMP rows' IP Address is not a loopback one, so the simulator sends their notifications
// nowhere.
inline void writeLargestSnmpTable(const ConfigurationFolder& folder) {
    RowStore read = makeSnmpGrid(false);
    RowStore write = makeSnmpGrid(true);
    // The capacity of the read table bounds the loop for both grids, so the write grid needs at
    // least as many rows.
    for (int r = 1; r <= rowCapacity(PointTable::SnmpRead); ++r) {
        const std::string n = std::to_string(r);
        for (auto [column, text] : std::initializer_list<std::pair<int, std::string>>{
                 {snmp::R_CommunityName, "publiccommunity"},
                 {snmp::R_Type, "Int"},
                 {snmp::R_OnChange, "Y"},
                 {snmp::R_OnCommand, "N"},
                 {snmp::R_OnTimer, "Y"},
                 {snmp::R_Time, "60000"},
                 {snmp::R_Position, std::to_string((r - 1) * 4)},
                 {snmp::R_Bit, "0"},
                 {snmp::R_NumBits, "32"},
                 {snmp::R_Description, "temperature" + n},
                 // Not loopback: the simulator sends these notifications nowhere.
                 {snmp::R_IPAddress, "192.168.10.200"},
                 {snmp::R_Conversion, "Float / 10"},
                 {snmp::R_Mnemonic, "Room temperature " + n}})
            read.setCell(r, column, text);
        // The write grid has its own W_ column constants. Row r has the same position in both
        // grids: row 2 gets 4 in each.
        for (auto [column, text] : std::initializer_list<std::pair<int, std::string>>{
                 {snmp::W_CommunityName, "privatecommunit"},
                 {snmp::W_Type, "String"},
                 {snmp::W_Position, std::to_string((r - 1) * 4)},
                 {snmp::W_Bit, "0"},
                 {snmp::W_NumBits, "4"},
                 {snmp::W_Description, "setpoint" + n},
                 {snmp::W_Conversion, "Float * 10"},
                 {snmp::W_Mnemonic, "Set point " + n}})
            write.setCell(r, column, text);
    }
    if (checkSnmpTables(read, write)) fail("the SNMP table does not pass its check");
    check(writeSnmpTable(folder.snmpTableFile(), read, write));
}

inline void writeLargestConfiguration(const ConfigurationFolder& folder) {
    writeLargestParameters(folder);
    writeLargestBacnetTable(folder);
    writeLargestSnmpTable(folder);
}

} // namespace lintara::bench
