/*
 * Guards the editing of one configuration file against changes by other programs, by comparing two
 * snapshots of it. beginLoading() stores the path and the first snapshot, and beforeWriting()
 * compares that with the file as it is now, so beginLoading() has to run first, and again for a
 * reload. The two calls share only file_ and loaded_; the locks are handed to the caller, who
 * decides how long they are held.
 */
#include "ui/widgets/ConfigurationWrite.h"

#include "core/language/TextId.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Prompter.h"
#include "ui/widgets/Style.h"

namespace lintara {

ConfigurationLock ConfigurationWrite::beginLoading(const std::filesystem::path& file,
                                                   const AppState& state) {
    file_ = file;
    LockAttempt attempt = lockConfiguration(file.parent_path(), LockMode::Shared, state.catalogue);
    loaded_ = snapshotFile(file);
    return std::move(attempt.lock);
}

ConfigurationWrite::Step ConfigurationWrite::beforeWriting(QWidget* parent, const AppState& state,
                                                           Prompter& prompter,
                                                           ConfigurationLock& lock) {
    const std::filesystem::path folder = file_.parent_path();
    LockAttempt attempt = lockConfiguration(folder, LockMode::Exclusive, state.catalogue);
    if (!attempt.outcome.ok) {
        prompter.error(parent, toQ(attempt.outcome.message));
        return Step::Cancel;
    }
    // Compared under the exclusive lock, so that a program that respects the lock cannot change
    // the file between this check and the caller's write.
    if (snapshotFile(file_) == loaded_) {
        lock = std::move(attempt.lock);
        return Step::Write;
    }
    attempt.lock.release(); // no other program waits while the user decides
    // A catalogue entry is one line of a language file: the paragraph break is the window's.
    const QString question = toQ(state.text(TextId::FileChangedSinceLoaded)) + toQ(file_) +
                             QStringLiteral("\n\n") + toQ(state.text(TextId::FileChangedChoice));
    switch (prompter.askReloadOverwrite(parent, question, toQ(state.text(TextId::ReloadButton)),
                                        toQ(state.text(TextId::OverwriteButton)))) {
    case Answer::Reload:
        return Step::Reload;
    case Answer::Overwrite:
        // The first lock was given up for the question, so it is taken anew and can fail this
        // time. `lock` is set only on the paths that return Write.
        attempt = lockConfiguration(folder, LockMode::Exclusive, state.catalogue);
        if (!attempt.outcome.ok) {
            prompter.error(parent, toQ(attempt.outcome.message));
            return Step::Cancel;
        }
        lock = std::move(attempt.lock);
        return Step::Write;
    default:
        return Step::Cancel;
    }
}

} // namespace lintara
