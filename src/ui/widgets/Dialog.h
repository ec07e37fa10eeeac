#pragma once

#include <QDialog>

namespace lintara {

// The shape every dialog of the tool shares: its fields are loaded from the state when it opens,
// it relabels itself on Qt's LanguageChange event, and Cancel, Escape and the title bar's ×
// all end in reject(), so each of them asks before edits are lost when the dialog has any.
class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);

    // Loads the fields and runs the dialog modally; the result of QDialog::exec(), or Rejected
    // without showing the dialog when load() found that it must not open.
    int run();

    // Fills the fields from the state; run() calls it before the modal loop.
    virtual void load() {}
    // Relabels the dialog from the catalogue.
    virtual void retranslate() = 0;

    // Cancel, Escape and ×: closes unless confirmDiscard() says the edits are to be kept.
    void reject() override;

protected:
    // Whether the dialog may close without saving; a dialog with unsaved edits asks here.
    virtual bool confirmDiscard() { return true; }
    // False when the last load() found that the dialog must not open (it told the user why).
    virtual bool mayOpen() const { return true; }
    void changeEvent(QEvent* event) override;
};

} // namespace lintara
