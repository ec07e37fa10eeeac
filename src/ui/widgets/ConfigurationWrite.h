#pragma once

#include "core/projects/ConfigurationLock.h"

#include <filesystem>

class QWidget;

namespace lintara {

struct AppState;
class Prompter;

// How a dialog that edits one file of a configuration keeps another program's changes: it notes
// the file as it loads it, and on OK writes only under the folder's lock and only after asking
// when the file is no longer what it loaded.
class ConfigurationWrite {
public:
    enum class Step { Write, Reload, Cancel };

    // Takes the folder's lock shared (writers wait) and notes the file; the caller loads it
    // while the returned lock is held. Without the lock the note comes first all the same, so a
    // change in between is asked about on OK, never lost.
    ConfigurationLock beginLoading(const std::filesystem::path& file, const AppState& state);

    // On OK, after the checks. Write: the caller writes while `lock` is held. When the file
    // differs from the note the user chooses: Reload (load again, dropping the edits), Overwrite
    // (Write) or Cancel (keep editing). A folder another program holds too long is an error
    // (Cancel).
    Step beforeWriting(QWidget* parent, const AppState& state, Prompter& prompter,
                       ConfigurationLock& lock);

    const FileSnapshot& loaded() const { return loaded_; }

private:
    std::filesystem::path file_;
    FileSnapshot loaded_;
};

} // namespace lintara
