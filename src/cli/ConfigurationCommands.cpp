/*
 * Turns a configuration folder or a binary image into a report or, for the area map, a PNG file,
 * and ends with an exit code. The three commands share one path: parse() accepts just the options
 * of that command, the input is loaded, the text is built whole in one string, and finishReport()
 * gets it together with the exit code. Messages go to standard error, apart from the report. check
 * and map load the folder under a shared lock, taken after the folder has been tested; inspect
 * works on a single image file and takes no lock.
 */
#include "cli/ConfigurationCommands.h"

#include "cli/CommandFiles.h"

#include "core/area/ConfigurationCheck.h"
#include "core/area/ExchangeArea.h"
#include "core/common/Text.h"
#include "core/configuration/Configuration.h"
#include "core/image/ImageInspection.h"
#include "core/language/LanguageFile.h"
#include "core/language/TextCatalogue.h"
#include "core/projects/ConfigurationLock.h"

#ifdef LINTARA_WITH_AREA_PICTURE
#include "ui/tables/AreaMapPicture.h"
#endif

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lintara::cli {

namespace {

namespace fs = std::filesystem;

// Ends a command whose arguments are wrong. `usage` is the synopsis of that command without the
// program name, which is put in front of it here.
int badUsage(const std::string& why, const char* usage) {
    std::fprintf(stderr, "lintara-cli: %s\nUsage: lintara-cli %s\n", why.c_str(), usage);
    return kBadUsage;
}

// One positional argument and the options given; nullopt with `error` set otherwise.
struct Parsed {
    std::string positional;
    // An empty optional means the option was not given, and that is what the commands test before
    // they load a language file or claim a picture file.
    std::optional<std::string> language, png;
    bool json = false;
    bool force = false;
};
// Walks the arguments once. The allow flags let the commands share it: an option that is not
// allowed matches no branch of its own, falls to the "--" test and is refused, so map rejects
// --json. Options may stand before or after the positional argument, and a repeated --language or
// --png keeps its last value.
std::optional<Parsed> parse(std::span<char* const> arguments, bool allowJson, bool allowLanguage,
                            bool allowPng, std::string& error) {
    Parsed p;
    bool havePositional = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        // Takes the next argument as the value of the option and moves `i` past it, so the loop
        // does not read it again as an argument of its own. The value is not judged: in
        // "--language --json" the name is "--json". An option that stands last has no value, and
        // `error` is set here before the caller returns nullopt.
        const auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= arguments.size()) {
                error = std::string(a) + " needs a value";
                return false;
            }
            into = arguments[++i];
            return true;
        };
        if (allowJson && a == "--json") {
            p.json = true;
        } else if (allowLanguage && a == "--language") {
            if (!value(p.language)) return std::nullopt;
        } else if (allowPng && a == "--png") {
            if (!value(p.png)) return std::nullopt;
        } else if (allowPng && a == "--force") {
            p.force = true;
        } else if (a.starts_with("--") || havePositional) {
            // Reached by an unknown option, by one that this command does not allow and by a
            // second positional argument. A lone "-" does not start with two dashes, so it counts
            // as positional.
            error = "unexpected argument \"" + std::string(a) + "\"";
            return std::nullopt;
        } else {
            p.positional = std::string(a);
            havePositional = true;
        }
    }
    // Options alone are not enough: without this test an empty command line would go on with an
    // empty path.
    if (!havePositional) {
        error = "no folder or file given";
        return std::nullopt;
    }
    return p;
}

// The LANGUAGE folder beside the program, as the tool keeps it.
fs::path languageFolder() {
    // On Linux this link names the running executable, so the folder is found whatever the current
    // directory is. If the link cannot be read, the current directory takes its place. Both calls
    // report through `ec`, so a failure throws no filesystem_error.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path(ec) : self.parent_path()) / "LANGUAGE";
}

// NAME is a language of the LANGUAGE folder, or a path to a .lng file.
Outcome loadLanguage(TextCatalogue& catalogue, const std::string& name) {
    fs::path file = pathFromUtf8(name);
    // "de" has no slash and no ending, so it becomes LANGUAGE/de.lng beside the program. "de.lng"
    // and "texts/de" are used as paths just as given, relative to the current directory.
    if (name.find('/') == std::string::npos && !name.ends_with(".lng"))
        file = languageFolder() / pathFromUtf8(name + ".lng");
    // With the error code an absent or unreachable path leads to the message below and not to an
    // exception. A folder of that name is refused too, as it is no regular file.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return Outcome::failure("no language file \"" + utf8FromPath(file) + "\"");
    return applyLanguageFile(catalogue, file);
}

// Quotes a text for JSON. The quote, the backslash and the control characters below 0x20 are
// escaped; other bytes are copied unchanged, so UTF-8 stays UTF-8. The encoding is not checked
// here, so the text has to be UTF-8 already.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, a byte of a UTF-8 sequence such as 0xC3 is negative. Without the
        // conversion it would pass the test for less than 0x20 below and be escaped as a control
        // character.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

// For a command that was called correctly but cannot do its work: another exit code than
// badUsage(), and no usage line, since the arguments are not at fault.
int fail(const std::string& message) {
    std::fprintf(stderr, "lintara-cli: %s\n", message.c_str());
    return kFailure;
}

// Each synopsis has to agree with the allow flags in the parse() call of its command; an option
// added there needs a change here.
constexpr const char* kCheckUsage = "check CONFDIR [--language NAME] [--json]";
constexpr const char* kMapUsage = "map CONFDIR [--png FILE [--force]]";
constexpr const char* kInspectUsage = "inspect FILE.bin [--json]";

} // namespace

// Prints the findings of checkConfiguration() as lines or as a JSON array. The folder and the
// language are settled before the lock, so a mistyped name ends the command without the lock being
// taken.
int checkCommand(std::span<char* const> arguments) {
    std::string error;
    const std::optional<Parsed> p = parse(arguments, true, true, false, error);
    if (!p) return badUsage(error, kCheckUsage);
    if (const Outcome folder = requireConfiguration(pathFromUtf8(p->positional)); !folder.ok)
        return fail(folder.message);
    // The English texts go in first and the language file is applied over them; without --language
    // they are used as they are.
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    if (p->language) {
        // A language file that cannot be used is bad usage and not a fault of the configuration,
        // so a script can tell the two apart by the exit code.
        if (const Outcome language = loadLanguage(texts, *p->language); !language.ok)
            return badUsage(language.message, kCheckUsage);
    }

    // Shared: no writer changes a file between the reading of one file and the next.
    const LockAttempt lock =
        lockConfiguration(pathFromUtf8(p->positional), LockMode::Shared, texts);
    if (!lock.outcome.ok) {
        std::fprintf(stderr, "lintara-cli: %s\n", lock.outcome.message.c_str());
        return kFailure;
    }
    const Configuration configuration =
        loadConfiguration(ConfigurationFolder(pathFromUtf8(p->positional)));
    const area::ConfigurationCheck check = area::checkConfiguration(configuration, texts);
    std::string out;
    if (p->json) {
        // Each entry after the first brings the comma that separates it from the one before. A
        // fault without a table, or with a row that is not above 0, gets a bare null there, so a
        // reader of the JSON need not treat "" or 0 as special.
        out = "[";
        for (std::size_t i = 0; i < check.faults.size(); ++i) {
            const area::ConfigurationFault& f = check.faults[i];
            out += std::string(i ? "," : "") + "\n  {\"file\": " + jsonString(f.file) +
                   ", \"table\": " + (f.table.empty() ? "null" : jsonString(f.table)) +
                   ", \"row\": " + (f.row > 0 ? std::to_string(f.row) : "null") +
                   ", \"level\": " + jsonString(area::levelWord(f.level)) +
                   ", \"message\": " + jsonString(f.message) + "}";
        }
        // Without faults the result is "[]" on one line, which is still a complete JSON document.
        out += check.faults.empty() ? "]\n" : "\n]\n";
    } else {
        for (const area::ConfigurationFault& f : check.faults) out += area::faultLine(f) + "\n";
    }
    // errorCount() decides the exit code and not the length of the list, so a finding that is not
    // counted as an error is printed and the command still succeeds.
    return finishReport(out, check.errorCount() > 0 ? kFailure : kSuccess);
}

// Shows which points use which bits of the exchange area. Table faults are kept in `outcome` and
// not returned at once, because the picture or the text still has to be made; both paths hand
// `outcome` on at their end.
int mapCommand(std::span<char* const> arguments) {
    std::string error;
    const std::optional<Parsed> p = parse(arguments, false, false, true, error);
    if (!p) return badUsage(error, kMapUsage);
    const fs::path confDir = pathFromUtf8(p->positional);
    if (const Outcome folder = requireConfiguration(confDir); !folder.ok)
        return fail(folder.message);
#ifdef LINTARA_WITH_AREA_PICTURE
    // Declared outside the branch because the claimed file is needed again when the picture is
    // written. Claiming comes before locking and loading, so a refused target ends the command
    // early.
    OutputClaim claim;
    if (p->png) {
        // A picture is no text: "-" is no standard output here.
        claim = claimOutput(*p->png, confDir, p->force, false);
        if (!claim.outcome.ok) return refuse(claim);
    }
#endif
    // A table that cannot be read leaves its points off the map: the map is shown, but the
    // command fails.
    TextCatalogue english;
    english.loadEnglishDefaults();
    LockAttempt lock = lockConfiguration(confDir, LockMode::Shared, english);
    if (!lock.outcome.ok) {
        std::fprintf(stderr, "lintara-cli: %s\n", lock.outcome.message.c_str());
        return kFailure;
    }
    const area::LoadedTables tables = loadTables(ConfigurationFolder(confDir));
    // What follows works on `tables` in memory, so writers need not be kept out while the map is
    // built or drawn. The early release is why `lock` is not const, as it is in checkCommand().
    lock.lock.release(); // the tables are read
    for (const std::string& fault : tables.faults)
        std::fprintf(stderr, "lintara-cli: %s\n", fault.c_str());
    const int outcome = tables.faults.empty() ? kSuccess : kFailure;
    const area::AreaModel model = area::AreaModel::build(tables.grids());

    // A build without the picture code still accepts --png in parse(), so that it can be refused
    // here with a message that tells the reason.
    if (p->png) {
#ifdef LINTARA_WITH_AREA_PICTURE
        TextCatalogue texts;
        texts.loadEnglishDefaults();
        if (const Outcome written = writeAreaMapPng(model, texts, claim.output.file); !written.ok)
            return fail(written.message);
        return outcome;
#else
        return badUsage("this build draws no pictures (built without the windows)", kMapUsage);
#endif
    }

    // Runs of bits with the same users, per direction; free bits are left out.
    std::string out;
    // Indexed by the numeric value of area::Direction, as useWords is by the result of bitUse().
    // The order of the words has to follow the order of those values.
    const char* titles[] = {"SNMP -> BACnet (SNMP Write points write, BACnet Read objects read)",
                            "BACnet -> SNMP (BACnet Write objects write, SNMP Read points read)"};
    const char* useWords[] = {"free", "written only", "read only", "wired", "conflict"};
    for (int d = 0; d < area::kDirectionCount; ++d) {
        const auto direction = static_cast<area::Direction>(d);
        out += std::string(d ? "\n" : "") + titles[d] + "\n";
        int start = 0;
        // Holds indices into model.points(). Whole lists are compared below, so neighbouring bits
        // join one run only if the same points use them.
        std::vector<int> users = model.pointsAt(direction, 0);
        // Goes one step past the last bit, so that the final run is closed too. With one point on
        // bits 0 to 15 and none on 16, the loop skips on until bit 16, where `next` is empty and
        // differs: the range 0 to 15 is printed and `start` becomes 16. The run that begins there
        // has no users and is dropped when it ends.
        for (int bit = 1; bit <= area::kAreaBits; ++bit) {
            std::vector<int> next;
            if (bit < area::kAreaBits) next = model.pointsAt(direction, bit);
            // The bit is tested first, so bitUse() is not asked about kAreaBits, which lies one
            // past the area. There the test fails, and the last run is printed.
            if (bit < area::kAreaBits && next == users &&
                model.bitUse(direction, bit) == model.bitUse(direction, start))
                continue;
            if (!users.empty()) {
                area::AreaPoint range;
                // Both ends are inclusive. `bit` already belongs to the next run, hence the minus
                // one below.
                range.firstBit = start;
                range.lastBit = bit - 1;
                out += "  " + area::bitRangeText(range) + "  " +
                       useWords[static_cast<int>(model.bitUse(direction, start))] + ":";
                for (std::size_t i = 0; i < users.size(); ++i) {
                    const area::AreaPoint& u = model.points()[static_cast<std::size_t>(users[i])];
                    out += std::string(i ? ";" : "") + " " + sectionName(u.table) + " row " +
                           std::to_string(u.row) + " \"" + u.name + "\"";
                }
                out += "\n";
            }
            start = bit;
            users = std::move(next);
        }
    }
    return finishReport(out, outcome);
}

// Reports the contents of an image file and the result of its verifications. Two results matter:
// without r.read.ok there is nothing to show and the command stops, while a failed r.ok() still
// gives the full report and only changes the exit code and the "ok" value.
int inspectCommand(std::span<char* const> arguments) {
    std::string error;
    const std::optional<Parsed> p = parse(arguments, true, false, false, error);
    if (!p) return badUsage(error, kInspectUsage);
    const image::ImageInspection r = image::inspectImageFile(pathFromUtf8(p->positional));
    if (!r.read.ok) {
        std::fprintf(stderr, "lintara-cli: %s\n", r.read.message.c_str());
        return kFailure;
    }
    std::string out;
    // Writes a bare number only if the text is exactly its decimal form. The text "16" for 16
    // gives 16, while "0x10" for 16 stays a quoted string, so the spelling is not lost.
    const auto fieldJson = [](const image::InspectedField& f) {
        return jsonString(f.name) + ": " +
               (f.isNumber && f.text == std::to_string(f.number) ? f.text : jsonString(f.text));
    };
    // A field without a text shows its number, so no line ends in an empty value.
    const auto fieldText = [](const image::InspectedField& f) {
        return f.text.empty() ? std::to_string(f.number) : f.text;
    };
    if (p->json) {
        // The text that opens a section also closes the one before it, so a section cannot be
        // moved or dropped without mending its neighbours.
        out = "{\n  \"parameters\": {";
        for (std::size_t i = 0; i < r.parameters.size(); ++i)
            out += std::string(i ? ", " : "") + fieldJson(r.parameters[i]);
        out += "},\n  \"objectCounts\": {";
        for (std::size_t i = 0; i < r.objectCounts.size(); ++i)
            out += std::string(i ? ", " : "") + fieldJson(r.objectCounts[i]);
        out += std::string("},\n  \"longNames\": ") + (r.longNames ? "true" : "false") +
               ",\n  \"objects\": [";
        for (std::size_t i = 0; i < r.objects.size(); ++i) {
            const image::InspectedObject& o = r.objects[i];
            out += std::string(i ? "," : "") + "\n    {\"type\": " + jsonString(o.type) +
                   ", \"position\": " + std::to_string(o.position) +
                   ", \"engUnit\": " + std::to_string(o.engUnit) +
                   ", \"length\": " + std::to_string(o.length) +
                   ", \"direction\": " + jsonString(o.direction == 0 ? "read" : "write") +
                   ", \"rowNumber\": " + std::to_string(o.rowNumber) +
                   ", \"bit\": " + std::to_string(o.bit) + ", \"name\": " + jsonString(o.name) +
                   "}";
        }
        // The first pass closes "objects" and opens "snmpRead", the second closes that and opens
        // "snmpWrite", which the verifications line closes in turn. The keys are the same in both,
        // except that ipAddress is written for read points only.
        for (const bool read : {true, false}) {
            const auto& points = read ? r.snmpRead : r.snmpWrite;
            out += std::string(read ? "\n  ],\n  \"snmpRead\": [" : "\n  ],\n  \"snmpWrite\": [");
            for (std::size_t i = 0; i < points.size(); ++i) {
                const image::InspectedSnmpPoint& s = points[i];
                out += std::string(i ? "," : "") +
                       "\n    {\"position\": " + std::to_string(s.position) +
                       ", \"bit\": " + std::to_string(s.bit) +
                       ", \"sizeBits\": " + std::to_string(s.size) +
                       ", \"conversion\": " + std::to_string(s.conversion) +
                       ", \"flags\": " + std::to_string(s.flags) +
                       ", \"time\": " + std::to_string(s.time) +
                       ", \"community\": " + jsonString(s.community) +
                       ", \"description\": " + jsonString(s.description) +
                       (read ? ", \"ipAddress\": " + jsonString(s.ipAddress) : std::string()) + "}";
            }
        }
        out += "\n  ],\n  \"verifications\": [";
        for (std::size_t i = 0; i < r.verifications.size(); ++i) {
            const image::ImageVerification& v = r.verifications[i];
            out += std::string(i ? "," : "") + "\n    {\"what\": " + jsonString(v.what) +
                   ", \"ok\": " + (v.ok ? "true" : "false");
            // The three keys belong together: a verification that names no table leaves them all
            // out and does not write empty values.
            if (!v.table.empty())
                out += ", \"table\": " + jsonString(v.table) +
                       ", \"record\": " + std::to_string(v.record) +
                       ", \"field\": " + jsonString(v.field);
            out += ", \"detail\": " + jsonString(v.detail) + "}";
        }
        out += std::string("\n  ],\n  \"ok\": ") + (r.ok() ? "true" : "false") + "\n}\n";
    } else {
        out = "Parameter block\n";
        for (const image::InspectedField& f : r.parameters)
            out += "  " + f.name + " = " + fieldText(f) + "\n";
        out += "Object counts\n";
        // Counts of zero are left out of the text to keep it short; the JSON form lists them all.
        for (const image::InspectedField& f : r.objectCounts)
            if (f.number != 0) out += "  " + f.name + " = " + fieldText(f) + "\n";
        out += "Objects (" + std::to_string(r.objects.size()) +
               (r.longNames ? ", names of up to 32 characters)\n" : ")\n");
        for (const image::InspectedObject& o : r.objects)
            out += "  #" + std::to_string(o.rowNumber) + " " + o.type + " \"" + o.name +
                   "\" position " + std::to_string(o.position) + " bit " + std::to_string(o.bit) +
                   " length " + std::to_string(o.length) + " unit " + std::to_string(o.engUnit) +
                   (o.direction == 0 ? " read" : " write") + "\n";
        // Both lists share one line format. The time and the address are added for read points
        // only, whereas the JSON form gives the time for write points too.
        for (const bool read : {true, false}) {
            const auto& points = read ? r.snmpRead : r.snmpWrite;
            out += std::string(read ? "SNMP read points (" : "SNMP write points (") +
                   std::to_string(points.size()) + ")\n";
            for (const image::InspectedSnmpPoint& s : points)
                out += "  \"" + s.description + "\" community \"" + s.community + "\" position " +
                       std::to_string(s.position) + " bit " + std::to_string(s.bit) + " bits " +
                       std::to_string(s.size) + " conversion " + std::to_string(s.conversion) +
                       " flags " + std::to_string(s.flags) +
                       (read ? " time " + std::to_string(s.time) + " ip " + s.ipAddress : "") +
                       "\n";
        }
        out += "Verification\n";
        for (const image::ImageVerification& v : r.verifications)
            out += "  " + v.what + ": " + (v.ok ? "ok" : "WRONG") + " (" + v.detail + ")\n";
    }
    return finishReport(out, r.ok() ? kSuccess : kFailure);
}

} // namespace lintara::cli
