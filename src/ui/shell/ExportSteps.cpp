/*
 * Takes the active configuration to an EDE or MIB file. Both exports load it, check it for the
 * output wanted, ask for a file name, ask again before replacing a file and hand the same loaded
 * object to the core writer. Every stage can end the step: a failed check or write with an error
 * box, an empty name or any answer but Yes without a message.
 */
#include "ui/shell/ExportSteps.h"

#include "core/area/ConfigurationCheck.h"
#include "core/common/Text.h"
#include "core/configuration/Configuration.h"
#include "core/exports/EdeFile.h"
#include "core/exports/EdeStandardFiles.h"
#include "core/exports/MibFile.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Prompter.h"
#include "ui/widgets/Style.h"

#include <filesystem>
#include <system_error>

namespace lintara {

namespace {

// The error_code overload does not throw. A path that cannot be queried counts as absent, so no
// overwrite question is asked and the writer's own outcome reports a problem.
bool fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// An output is written only from a configuration that passes the check; otherwise its errors
// are shown and the older file stays.
bool passesCheck(QWidget* parent, const AppState& state, const Configuration& configuration,
                 area::Output output, Prompter& prompter) {
    const Outcome checked = area::checkBeforeWriting(configuration, output, state.catalogue,
                                                     area::kErrorsShownInAWindow);
    if (!checked.ok) prompter.error(parent, toQ(checked.message));
    return checked.ok;
}

} // namespace

void exportEdeFile(QWidget* parent, const AppState& state, Prompter& prompter) {
    // Loaded once: what passed the check is what is written.
    const Configuration configuration = loadConfiguration(state.activeConfiguration);
    if (!passesCheck(parent, state, configuration, area::Output::EdeFile, prompter)) return;
    const QString todays = QStringLiteral("CSV (MS-DOS) (*.csv)");
    const QString standardSet = QStringLiteral("EDE 2.3 file set (*.csv)");
    // Receives the file type picked in the save dialog. It is compared with the whole filter text,
    // so the string offered and the string tested must stay the same object or wording.
    QString chosenType;
    const QString chosen = prompter.saveFileNameOfType(
        parent, toQ(state.activeConfiguration.path()), todays + QStringLiteral(";;") + standardSet,
        QString(), chosenType);
    if (chosen.isEmpty()) return;
    if (chosenType == standardSet) {
        const exports::EdeFileSet set = exports::edeFileSet(pathFromUtf8(fromQ(chosen)));
        // One question covers the whole set: a single existing member is enough to ask, and any
        // answer but Yes leaves all of them unwritten.
        if (exports::anyExists(set) &&
            prompter.askYesNoCancel(parent, toQ(state.text(TextId::FileExistsOverwriteFile))) !=
                Answer::Yes)
            return;
        const Outcome result =
            exports::writeEdeFileSet(set, state.settings.activeConfigurationName, configuration);
        if (!result.ok) prompter.error(parent, toQ(result.message));
        return;
    }
    // The final name is formed before the existence test, so the question is about the file that
    // will really be written.
    const std::filesystem::path file = pathFromUtf8(exports::edeFileName(fromQ(chosen)));
    if (fileExists(file) &&
        prompter.askYesNoCancel(parent, toQ(state.text(TextId::FileExistsOverwriteFile))) !=
            Answer::Yes)
        return;
    const Outcome result =
        exports::writeEdeFile(file, state.settings.activeConfigurationName, configuration);
    if (!result.ok) prompter.error(parent, toQ(result.message));
}

void exportMibFile(QWidget* parent, const AppState& state, Prompter& prompter) {
    const Configuration configuration = loadConfiguration(state.activeConfiguration);
    if (!passesCheck(parent, state, configuration, area::Output::MibFile, prompter)) return;
    const QString chosen = prompter.saveFileName(
        parent, toQ(state.activeConfiguration.path()),
        QStringLiteral("Management Information Base (*.mib)"), QStringLiteral("mib"));
    if (chosen.isEmpty()) return;
    const std::filesystem::path file = pathFromUtf8(fromQ(chosen));
    // The question is asked only if the file exists; a new name goes straight to the writer.
    if (fileExists(file) &&
        prompter.askYesNo(parent, toQ(state.text(TextId::FileExistsOverwrite))) != Answer::Yes)
        return;
    const Outcome result = exports::writeMibFile(file, configuration);
    if (!result.ok) prompter.error(parent, toQ(result.message));
}

} // namespace lintara
