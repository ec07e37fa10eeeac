// Building and writing bank1.bin for the largest configuration the editors allow: the build from
// the loaded configuration, loading and building together, against parsing its three files alone
// and against a bare atomic write of the same bytes.
#include "core/common/AtomicFile.h"
#include "core/common/Xml.h"
#include "core/configuration/Configuration.h"
#include "core/image/Image.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using namespace lintara;
namespace fs = std::filesystem;

// 1000 read and 1000 write objects (the editors allow 2000 in all), 256 + 256 enabled SNMP
// points and every parameter set, with the texts as long as the editors let them be.
struct LargestConfiguration {
    LargestConfiguration() {
        dir = fs::temp_directory_path() / ("lintara-image-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "bin");
        folder = ConfigurationFolder(dir);
        writeParameters();
        writeBACnet();
        writeSnmp();
        loaded = loadConfiguration(folder);
    }
    ~LargestConfiguration() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    void writeParameters() {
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
        if (findCommunicationFault(p)) fail("the parameters do not pass their check");
        check(writeCommunicationSettings(folder.communicationFile(), p));
    }

    void writeBACnet() {
        static const char* const kRead[] = {"Analog Input", "Analog Value", "Binary Input",
                                            "Positive Integer Value", "Multi State Input"};
        static const char* const kWrite[] = {"Analog Out", "Binary Out", "Integer Value",
                                             "Multi State Output", "Access Door"};
        static const char* const kWriteLength[] = {"4", "1", "4", "4", "1"};
        RowStore read = makeBacnetGrid(false, 2000);
        RowStore write = makeBacnetGrid(true, 2000);
        for (int r = 1; r <= 1000; ++r) {
            const std::string n = std::to_string(r);
            read.setCell(r, bacnet::DataType, kRead[r % 5]);
            read.setCell(r, bacnet::EngUnit, "62");
            read.setCell(r, bacnet::Position, std::to_string((r - 1) % 256 * 4));
            read.setCell(r, bacnet::StartBit, "0");
            read.setCell(r, bacnet::Length, "4");
            read.setCell(r, bacnet::Swap, "N");
            read.setCell(r, bacnet::Mnemonic, "RoomTemp" + std::string(8 - n.size(), '0') + n);
            write.setCell(r, bacnet::DataType, kWrite[r % 5]);
            write.setCell(r, bacnet::EngUnit, "95");
            write.setCell(r, bacnet::Position, std::to_string((r - 1) % 256 * 4));
            write.setCell(r, bacnet::StartBit, std::to_string(r % 8));
            write.setCell(r, bacnet::Length, kWriteLength[r % 5]);
            write.setCell(r, bacnet::Swap, "N");
            write.setCell(r, bacnet::Mnemonic, "PumpCmd" + std::string(9 - n.size(), '0') + n);
        }
        if (checkBacnetTables(read, write, 2000)) fail("the BACnet table does not pass its check");
        check(writeBacnetTable(folder.bacnetTableFile(), read, write));
    }

    void writeSnmp() {
        RowStore read = makeSnmpGrid(false);
        RowStore write = makeSnmpGrid(true);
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
                     {snmp::R_IPAddress, "192.168.10.200"},
                     {snmp::R_Conversion, "Float / 10"},
                     {snmp::R_Mnemonic, "Room temperature " + n}})
                read.setCell(r, column, text);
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

    static void fail(const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::exit(1);
    }
    static void check(const Outcome& r) {
        if (!r.ok) fail(r.message);
    }

    fs::path dir;
    ConfigurationFolder folder;
    Configuration loaded;
};

LargestConfiguration& configuration() {
    static LargestConfiguration c;
    return c;
}

// What any reader of the three files has to do at least.
void ParseThreeFiles(benchmark::State& st) {
    const ConfigurationFolder& s = configuration().folder;
    for (auto _ : st) {
        for (const fs::path& file :
             {s.communicationFile(), s.bacnetTableFile(), s.snmpTableFile()}) {
            pugi::xml_document doc;
            if (!doc.load_file(file.c_str())) st.SkipWithError("parse");
            benchmark::DoNotOptimize(doc.first_child());
        }
    }
}
BENCHMARK(ParseThreeFiles)->Unit(benchmark::kMicrosecond);

// The least any reader of a DOM does: parse, then look once at every attribute's name and value.
void ParseAndWalk(benchmark::State& st) {
    const ConfigurationFolder& s = configuration().folder;
    long sink = 0;
    for (auto _ : st) {
        for (const fs::path& file :
             {s.communicationFile(), s.bacnetTableFile(), s.snmpTableFile()}) {
            pugi::xml_document doc;
            if (!doc.load_file(file.c_str())) st.SkipWithError("parse");
            for (auto sec : doc.first_child().children())
                for (auto row : sec.children())
                    for (auto a = row.first_attribute(); a; a = a.next_attribute())
                        sink += a.name()[0] + a.value()[0];
        }
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(ParseAndWalk)->Unit(benchmark::kMicrosecond);

// The build alone, from the configuration the check has loaded.
void build(benchmark::State& st) {
    const Configuration& c = configuration().loaded;
    ImageBuilder builder;
    for (auto _ : st) {
        if (!builder.build(c).ok) st.SkipWithError("build");
        benchmark::DoNotOptimize(builder.image().data());
    }
}
BENCHMARK(build)->Unit(benchmark::kMicrosecond);

// Loading the three files as the check and the editors load them.
void LoadConfiguration(benchmark::State& st) {
    const ConfigurationFolder& folder = configuration().folder;
    for (auto _ : st) benchmark::DoNotOptimize(loadConfiguration(folder).tables.bacnetLoad);
}
BENCHMARK(LoadConfiguration)->Unit(benchmark::kMicrosecond);

// Loading and building: what a build from the folder costs.
void LoadAndBuild(benchmark::State& st) {
    const ConfigurationFolder& folder = configuration().folder;
    ImageBuilder builder;
    for (auto _ : st) {
        if (!builder.build(loadConfiguration(folder)).ok) st.SkipWithError("build");
        benchmark::DoNotOptimize(builder.image().data());
    }
}
BENCHMARK(LoadAndBuild)->Unit(benchmark::kMicrosecond);

// The first build of a fresh builder, which also sets up its working tables.
void BuildImageFreshBuilder(benchmark::State& st) {
    const Configuration& c = configuration().loaded;
    for (auto _ : st) {
        ImageBuilder builder;
        if (!builder.build(c).ok) st.SkipWithError("build");
        benchmark::DoNotOptimize(builder.image().data());
    }
}
BENCHMARK(BuildImageFreshBuilder)->Unit(benchmark::kMicrosecond);

void write(benchmark::State& st) {
    LargestConfiguration& c = configuration();
    ImageBuilder builder;
    if (!builder.build(c.loaded).ok) st.SkipWithError("build");
    for (auto _ : st)
        if (!builder.write(c.folder).ok) st.SkipWithError("write");
}
BENCHMARK(write)->Unit(benchmark::kMicrosecond);

void BareAtomicWrite(benchmark::State& st) {
    LargestConfiguration& c = configuration();
    ImageBuilder builder;
    if (!builder.build(c.loaded).ok) st.SkipWithError("build");
    const auto image = builder.image();
    const std::string bytes(reinterpret_cast<const char*>(image.data()), image.size());
    const fs::path file = c.folder.imageFile();
    for (auto _ : st)
        if (!writeFileAtomically(file, bytes, FileAccess::OwnerOnly).ok) st.SkipWithError("write");
}
BENCHMARK(BareAtomicWrite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
