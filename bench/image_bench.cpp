// Building and writing bank1.bin for the largest configuration the editors allow: the build from
// the loaded configuration, loading and building together, against parsing its three files alone
// and against a bare atomic write of the same bytes.
#include "LargestConfiguration.h"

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

// The largest configuration, loaded.
struct LargestConfiguration {
    LargestConfiguration() {
        dir = fs::temp_directory_path() / ("lintara-image-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "bin");
        folder = ConfigurationFolder(dir);
        bench::writeLargestConfiguration(folder);
        loaded = loadConfiguration(folder);
    }
    ~LargestConfiguration() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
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
