/*
 * Loads the active configuration's point tables, asks where to save them and writes them as one
 * xlsx file; a load error, a cancelled name or a refused overwrite ends the run before anything is
 * written.
 */
#include "ui/shell/WorkbookExport.h"

#include "core/common/Text.h"
#include "core/exports/PointListWorkbook.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Prompter.h"
#include "ui/widgets/Style.h"

#include <filesystem>

namespace lintara {

namespace {}

void exportPointListWorkbook(QWidget* parent, AppState& state, Prompter& prompter) {
    pointlist::ConfigurationTables tables;
    if (const Outcome load = pointlist::loadConfigurationTables(state.activeConfiguration, tables);
        !load.ok) {
        prompter.error(parent, toQ(load.message));
        return;
    }
    const QString name =
        prompter.saveFileName(parent, toQ(state.activeConfiguration.path()),
                              QStringLiteral("Excel (*.xlsx)"), QStringLiteral("xlsx"));
    if (name.isEmpty()) return;
    const std::filesystem::path file = pathFromUtf8(fromQ(name));
    // With an error code exists() does not throw: a failed lookup counts as absent, skips the
    // question and leaves the writer to report the problem.
    std::error_code ec;
    if (std::filesystem::exists(file, ec) &&
        prompter.askYesNo(parent, toQ(state.text(TextId::FileExistsOverwrite))) != Answer::Yes)
        return;
    const Outcome written = pointlist::writePointListWorkbook(file, tables, state.catalogue);
    if (!written.ok) prompter.error(parent, toQ(written.message));
}

} // namespace lintara
