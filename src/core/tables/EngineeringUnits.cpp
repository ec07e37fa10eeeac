/*
 * Maps engineering-unit codes to names and sorts the same codes into display groups. A code is the
 * index into kUnitNames, so the codes fix that table's order, while the group lists hold codes
 * alone and carry the display order. Cell text becomes a number in unitCodeOfCell; unitName does
 * its own range check, so -1 or a number past the end comes out as "unknown". The tables are
 * constexpr with static storage, so the views and spans handed out stay valid for the whole run. A
 * new code needs a higher kLastUnitCode, a name at that index and a place in one group list.
 */
#include "core/tables/EngineeringUnits.h"

#include "core/common/Text.h"

#include <array>
#include <limits>

namespace lintara {

namespace {

// Index = code.
constexpr std::array<std::string_view, kLastUnitCode + 1> kUnitNames = {
    "square-meters",                        // 0
    "square-feet",                          // 1
    "milliamperes",                         // 2
    "amperes",                              // 3
    "ohms",                                 // 4
    "volts",                                // 5
    "kilovolts",                            // 6
    "megavolts",                            // 7
    "volt-amperes",                         // 8
    "kilovolt-amperes",                     // 9
    "megavolt-amperes",                     // 10
    "volt-amperes-reactive",                // 11
    "kilovolt-amperes-reactive",            // 12
    "megavolt-amperes-reactive",            // 13
    "degrees-phase",                        // 14
    "power-factor",                         // 15
    "joules",                               // 16
    "kilojoules",                           // 17
    "watt-hours",                           // 18
    "kilowatt-hours",                       // 19
    "btus",                                 // 20
    "therms",                               // 21
    "ton-hours",                            // 22
    "joules-per-kilogram-dry-air",          // 23
    "btus-per-pound-dry-air",               // 24
    "cycles-per-hour",                      // 25
    "cycles-per-minute",                    // 26
    "hertz",                                // 27
    "grams-of-water-per-kilogram-dry-air",  // 28
    "percent-relative-humidity",            // 29
    "millimeters",                          // 30
    "meters",                               // 31
    "inches",                               // 32
    "feet",                                 // 33
    "watts-per-square-foot",                // 34
    "watts-per-square-meter",               // 35
    "lumens",                               // 36
    "luxes",                                // 37
    "foot-candles",                         // 38
    "kilograms",                            // 39
    "pounds-mass",                          // 40
    "tons",                                 // 41
    "kilograms-per-second",                 // 42
    "kilograms-per-minute",                 // 43
    "kilograms-per-hour",                   // 44
    "pounds-mass-per-minute",               // 45
    "pounds-mass-per-hour",                 // 46
    "watts",                                // 47
    "kilowatts",                            // 48
    "megawatts",                            // 49
    "btus-per-hour",                        // 50
    "horsepower",                           // 51
    "tons-refrigeration",                   // 52
    "pascals",                              // 53
    "kilopascals",                          // 54
    "bars",                                 // 55
    "pounds-force-per-square-inch",         // 56
    "centimeters-of-water",                 // 57
    "inches-of-water",                      // 58
    "millimeters-of-mercury",               // 59
    "centimeters-of-mercury",               // 60
    "inches-of-mercury",                    // 61
    "degrees-Celsius",                      // 62
    "degrees-Kelvin",                       // 63
    "degrees-Fahrenheit",                   // 64
    "degree-days-Celsius",                  // 65
    "degree-days-Fahrenheit",               // 66
    "years",                                // 67
    "months",                               // 68
    "weeks",                                // 69
    "days",                                 // 70
    "hours",                                // 71
    "minutes",                              // 72
    "seconds",                              // 73
    "meters-per-second",                    // 74
    "kilometers-per-hour",                  // 75
    "feet-per-second",                      // 76
    "feet-per-minute",                      // 77
    "miles-per-hour",                       // 78
    "cubic-feet",                           // 79
    "cubic-meters",                         // 80
    "imperial-gallons",                     // 81
    "liters",                               // 82
    "us-gallons",                           // 83
    "cubic-feet-per-minute",                // 84
    "cubic-meters-per-second",              // 85
    "imperial-gallons-per-minute",          // 86
    "liters-per-second",                    // 87
    "liters-per-minute",                    // 88
    "us-gallons-per-minute",                // 89
    "degrees-angular",                      // 90
    "degrees-Celsius-per-hour",             // 91
    "degrees-Celsius-per-minute",           // 92
    "degrees-Fahrenheit-per-hour",          // 93
    "degrees-Fahrenheit-per-minute",        // 94
    "no-units",                             // 95
    "parts-per-million",                    // 96
    "parts-per-billion",                    // 97
    "percent",                              // 98
    "percent-per-second",                   // 99
    "per-minute",                           // 100
    "per-second",                           // 101
    "psi-per-degree-Fahrenheit",            // 102
    "radians",                              // 103
    "revolutions-per-minute",               // 104
    "currency1",                            // 105
    "currency2",                            // 106
    "currency3",                            // 107
    "currency4",                            // 108
    "currency5",                            // 109
    "currency6",                            // 110
    "currency7",                            // 111
    "currency8",                            // 112
    "currency9",                            // 113
    "currency10",                           // 114
    "square-inches",                        // 115
    "square-centimeters",                   // 116
    "btus-per-pound",                       // 117
    "centimeters",                          // 118
    "pounds-mass-per-second",               // 119
    "delta-degrees-Fahrenheit",             // 120
    "delta-degrees-Kelvin",                 // 121
    "kilohms",                              // 122
    "megohms",                              // 123
    "millivolts",                           // 124
    "kilojoules-per-kilogram",              // 125
    "megajoules",                           // 126
    "joules-per-degree-Kelvin",             // 127
    "joules-per-kilogram-degree-Kelvin",    // 128
    "kilohertz",                            // 129
    "megahertz",                            // 130
    "per-hour",                             // 131
    "milliwatts",                           // 132
    "hectopascals",                         // 133
    "millibars",                            // 134
    "cubic-meters-per-hour",                // 135
    "liters-per-hour",                      // 136
    "kilowatt-hours-per-square-meter",      // 137
    "kilowatt-hours-per-square-foot",       // 138
    "megajoules-per-square-meter",          // 139
    "megajoules-per-square-foot",           // 140
    "watts-per-square-meter-degree-kelvin", // 141
    "cubic-feet-per-second",                // 142
    "percent-obscuration-per-foot",         // 143
    "percent-obscuration-per-meter",        // 144
    "milliohms",                            // 145
    "megawatt-hours",                       // 146
    "kilo-btus",                            // 147
    "mega-btus",                            // 148
    "kilojoules-per-kilogram-dry-air",      // 149
    "megajoules-per-kilogram-dry-air",      // 150
    "kilojoules-per-degree-Kelvin",         // 151
    "megajoules-per-degree-Kelvin",         // 152
    "newton",                               // 153
    "grams-per-second",                     // 154
    "grams-per-minute",                     // 155
    "tons-per-hour",                        // 156
    "kilo-btus-per-hour",                   // 157
    "hundredths-seconds",                   // 158
    "milliseconds",                         // 159
    "newton-meters",                        // 160
    "millimeters-per-second",               // 161
    "millimeters-per-minute",               // 162
    "meters-per-minute",                    // 163
    "meters-per-hour",                      // 164
    "cubic-meters-per-minute",              // 165
    "meters-per-second-per-second",         // 166
    "amperes-per-meter",                    // 167
    "amperes-per-square-meter",             // 168
    "ampere-square-meters",                 // 169
    "farads",                               // 170
    "henrys",                               // 171
    "ohm-meters",                           // 172
    "siemens",                              // 173
    "siemens-per-meter",                    // 174
    "teslas",                               // 175
    "volts-per-degree-Kelvin",              // 176
    "volts-per-meter",                      // 177
    "webers",                               // 178
    "candelas",                             // 179
    "candelas-per-square-meter",            // 180
    "degrees-Kelvin-per-hour",              // 181
    "degrees-Kelvin-per-minute",            // 182
    "joule-seconds",                        // 183
    "radians-per-second",                   // 184
    "square-meters-per-Newton",             // 185
    "kilograms-per-cubic-meter",            // 186
    "newton-seconds",                       // 187
    "newtons-per-meter",                    // 188
    "watts-per-meter-per-degree-Kelvin",    // 189
    "micro-siemens",                        // 190
    "cubic-feet-per-hour",                  // 191
    "us-gallons-per-hour",                  // 192
    "kilometers",                           // 193
    "micrometers",                          // 194
    "grams",                                // 195
    "milligrams",                           // 196
    "milliliters",                          // 197
    "milliliters-per-second",               // 198
    "decibels",                             // 199
    "decibels-millivolt",                   // 200
    "decibels-volt",                        // 201
    "millisiemens",                         // 202
    "watt-hours-reactive",                  // 203
    "kilowatt-hours-reactive",              // 204
    "megawatt-hours-reactive",              // 205
    "millimeters-of-water",                 // 206
    "per-mille",                            // 207
    "grams-per-gram",                       // 208
    "kilograms-per-kilogram",               // 209
    "grams-per-kilogram",                   // 210
    "milligrams-per-gram",                  // 211
    "milligrams-per-kilogram",              // 212
    "grams-per-milliliter",                 // 213
    "grams-per-liter",                      // 214
    "milligrams-per-liter",                 // 215
    "micrograms-per-liter",                 // 216
    "grams-per-cubic-meter",                // 217
    "milligrams-per-cubic-meter",           // 218
    "micrograms-per-cubic-meter",           // 219
    "nanograms-per-cubic-meter",            // 220
    "grams-per-cubic-centimeter",           // 221
    "becquerels",                           // 222
    "kilobecquerels",                       // 223
    "megabecquerels",                       // 224
    "gray",                                 // 225
    "milligray",                            // 226
    "microgray",                            // 227
    "sieverts",                             // 228
    "millisieverts",                        // 229
    "microsieverts",                        // 230
    "microsieverts-per-hour",               // 231
    "decibels-a",                           // 232
    "nephelometric-turbidity-unit",         // 233
    "pH",                                   // 234
    "grams-per-square-meter",               // 235
    "minutes-per-degree-kelvin",            // 236
};

// The order inside a group list is the order shown, so it need not be numeric. Even a single code
// is an array, because UnitCategory keeps a span and takes its length from the array.
constexpr int kAcceleration[] = {166};
// Metric units come before imperial ones: 0 and 116 are square meters and square centimeters, 1
// and 115 square feet and square inches. Sorting by number would mix the two systems.
constexpr int kArea[] = {0, 116, 1, 115};
// The number in a currency's name is its code minus 104: 105 is currency1, 114 is currency10.
constexpr int kCurrency[] = {105, 106, 107, 108, 109, 110, 111, 112, 113, 114};
// Ordered by quantity, not by code: resistance runs 4, 172, 145, 122, 123, that is ohms,
// ohm-meters, milliohms, kilohms and megohms. Plain decibels (199) sit here beside
// decibels-millivolt and decibels-volt, while decibels-a (232) is in kOther.
constexpr int kElectrical[] = {
    2,   3,   167, 168, 169, 199, 200, 201, 170, 171, 4,  172, 145, 122, 123, 190, 202, 173,
    174, 175, 5,   124, 6,   7,   8,   9,   10,  11,  12, 13,  176, 177, 14,  15,  178,
};
// Kilojoules-per-kilogram (125) belongs here, although btus-per-pound (117) is in kEnthalpy.
// Moving a code means taking it out of its old list too, or it would show in two groups.
constexpr int kEnergy[] = {16, 17, 125, 126, 18, 19, 146, 203, 204, 205, 20, 147, 148, 21, 22};
constexpr int kEnthalpy[] = {23, 149, 150, 24, 117};
// The per-degree units climb by size, 127, 151, 152 for joules, kilojoules and megajoules; 128,
// which is per kilogram as well, follows them.
constexpr int kEntropy[] = {127, 151, 152, 128};
constexpr int kForce[] = {153};
// Per-hour (131) is here, but per-minute (100), per-second (101) and revolutions-per-minute (104)
// are in kOther.
constexpr int kFrequency[] = {25, 26, 27, 129, 130, 131};
constexpr int kHumidity[] = {28, 29};
constexpr int kLength[] = {194, 30, 118, 193, 31, 32, 33};
// Watts per square foot (34) and per square meter (35) are listed here with the photometric units,
// not in kPower.
constexpr int kLight[] = {179, 180, 34, 35, 36, 37, 38};
// Milligrams (196) and grams (195) have higher codes than kilograms (39) yet come first, so the
// metric units climb by size.
constexpr int kMass[] = {196, 195, 39, 40, 41};
// Within one mass unit the time base grows: 42, 43, 44 are kilograms per second, minute and hour,
// and 119, 45, 46 the same for pounds.
constexpr int kMassFlow[] = {154, 155, 42, 43, 44, 119, 45, 46, 156};
constexpr int kPower[] = {132, 47, 48, 49, 50, 157, 51, 52};
// Later numbers are slotted in by size: hectopascals (133) between pascals and kilopascals,
// millibars (134) before bars. The water columns 206, 57, 58 precede the mercury columns 59 to 61.
constexpr int kPressure[] = {53, 133, 54, 134, 55, 56, 206, 57, 58, 59, 60, 61};
// The Kelvin rates 181 and 182 are here, while the Celsius and Fahrenheit rates 91 to 94 are in
// kOther. Temperature differences have codes of their own, 120 and 121, apart from the absolute
// degrees 64 and 63.
constexpr int kTemperature[] = {62, 63, 181, 182, 64, 65, 66, 120, 121};
// Runs from years down to milliseconds, so here numeric order and size order agree.
constexpr int kTime[] = {67, 68, 69, 70, 71, 72, 73, 158, 159};
constexpr int kTorque[] = {160};
constexpr int kVelocity[] = {161, 162, 74, 163, 164, 75, 76, 77, 78};
constexpr int kVolume[] = {79, 80, 81, 197, 82, 83};
// Sorted by volume unit, then by growing time base: 142, 84, 191 are cubic feet per second, minute
// and hour, and 85, 165, 135 the same for cubic meters. Milliliters-per-second (198) goes before
// the liter rates.
constexpr int kVolumetricFlow[] = {142, 84, 191, 85, 165, 135, 86, 198, 87, 88, 136, 89, 192};
// Takes the codes that no named group holds, among them no-units (95) and percent (98). All group
// lists together have 237 entries, one for each code from 0 to 236. A code dropped from here would
// keep its name in unitName but appear in no group.
constexpr int kOther[] = {
    90,  91,  92,  93,  94,  183, 186, 137, 138, 139, 140, 95,  187, 188, 96,
    97,  98,  143, 144, 99,  100, 101, 102, 103, 184, 104, 185, 189, 141, 207,
    208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222,
    223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236,
};

// Each span refers to a named array instead of a braced list, so the codes it points to live as
// long as this table. The entry order is the group order that unitCategories hands out. A new list
// has to be entered here as well, since the arrays are local to this file and reach callers only
// through this table.
constexpr UnitCategory kCategories[] = {
    {"Acceleration", kAcceleration},
    {"Area", kArea},
    {"Currency", kCurrency},
    {"Electrical", kElectrical},
    {"Energy", kEnergy},
    {"Enthalpy", kEnthalpy},
    {"Entropy", kEntropy},
    {"Force", kForce},
    {"Frequency", kFrequency},
    {"Humidity", kHumidity},
    {"Length", kLength},
    {"Light", kLight},
    {"Mass", kMass},
    {"Mass Flow", kMassFlow},
    {"Power", kPower},
    {"Pressure", kPressure},
    {"Temperature", kTemperature},
    {"Time", kTime},
    {"Torque", kTorque},
    {"Velocity", kVelocity},
    {"Volume", kVolume},
    {"Volumetric Flow", kVolumetricFlow},
    {"Other", kOther},
};

} // namespace

// Both ends are checked before the cast, because a negative int turned into std::size_t becomes a
// huge index and operator[] does no range check of its own. So 236 gives
// "minutes-per-degree-kelvin", while 237 and -1 give "unknown". The view points at a string
// literal, so a caller may keep it without copying.
std::string_view unitName(int code) {
    if (code < 0 || code > kLastUnitCode) return "unknown";
    return kUnitNames[static_cast<std::size_t>(code)];
}

// Passes the number on without asking whether it has a name: "300" gives 300, which unitName then
// shows as "unknown". A result of -1 does not prove that the text was unreadable, since a cell
// that parses as -1 gives the same; unitName treats both alike.
int unitCodeOfCell(std::string_view cellText) {
    const auto value = parseInteger(cellText);
    // The empty result is tested first, so the later operands may dereference value. The range
    // test must run before the cast: with a 32-bit int, 4294967358 would otherwise wrap to 62 and
    // pass for degrees-Celsius.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(*value);
}

// The span refers to kCategories itself, so nothing is copied and each call hands out the same
// storage.
std::span<const UnitCategory> unitCategories() { return kCategories; }

} // namespace lintara
