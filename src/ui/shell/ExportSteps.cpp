#include "ui/shell/ExportSteps.h"

#include "common/Text.h"
#include "exports/EdeFile.h"
#include "exports/MibFile.h"
#include "shell/AppState.h"
#include "ui/Prompter.h"
#include "ui/Style.h"

#include <filesystem>
#include <system_error>

namespace lintara {

namespace {

constexpr int kOverwriteFileEntry = 21;   // "The File already exists! ..."
constexpr int kOverwriteMibEntry = 1916;  // "File already exists. Do you want to overwrite?"

bool fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

} // namespace

void exportEdeFile(QWidget* parent, const AppState& state, Prompter& prompter) {
    const QString chosen = prompter.saveFileName(parent, toQ(state.ActiveConfDir),
                                                 QStringLiteral("CSV (MS-DOS) (*.csv)"), QString());
    if (chosen.isEmpty()) return;
    const std::filesystem::path file = pathFromUtf8(exports::edeFileName(fromQ(chosen)));
    if (fileExists(file) &&
        prompter.askYesNoCancel(parent, toQ(state.text(kOverwriteFileEntry))) != Answer::Yes)
        return;
    const exports::ExportResult result =
        exports::writeEdeFile(file, state.settings.ActiveConfName, state.ParGenFile,
                              state.BACnetAccessFile);
    if (!result.ok) prompter.error(parent, toQ(result.message));
}

void exportMibFile(QWidget* parent, const AppState& state, Prompter& prompter) {
    const QString chosen = prompter.saveFileName(
        parent, toQ(state.ActiveConfDir), QStringLiteral("Management Information Base (*.mib)"),
        QStringLiteral("mib"));
    if (chosen.isEmpty()) return;
    const std::filesystem::path file = pathFromUtf8(fromQ(chosen));
    if (fileExists(file) &&
        prompter.askYesNo(parent, toQ(state.text(kOverwriteMibEntry))) != Answer::Yes)
        return;
    const exports::ExportResult result = exports::writeMibFile(file, state.SnmpAccessFile);
    if (!result.ok) prompter.error(parent, toQ(result.message));
}

} // namespace lintara
