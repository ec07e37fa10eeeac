/*
 * Runs a modal dialog in a fixed order, load(), mayOpen(), then exec(), and passes closing and
 * language changes to the hooks subclasses override.
 */
#include "ui/widgets/Dialog.h"

#include <QEvent>

namespace lintara {

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

int Dialog::run() {
    load();
    if (!mayOpen()) {
        // exec() is skipped, so result() is set by hand to agree with the returned value.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return exec();
}

void Dialog::reject() {
    if (confirmDiscard()) QDialog::reject();
}

void Dialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace lintara
