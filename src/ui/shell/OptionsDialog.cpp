/*
 * Edits the program settings on tabs for language, connection and table behaviour. load copies the
 * settings into the controls, and onOk copies them back, so Cancel drops changed check boxes. The
 * language is different: a click or key press on a flag or name reaches chooseLanguage through
 * eventFilter, and after a Yes the catalogue and the setting change at once. The languages are
 * shown in pages of fixed slots, with languageFiles as the full list and languagePageNumber,
 * counted from 1, as the position in it.
 */
#include "ui/shell/OptionsDialog.h"

#include "core/shell/AppState.h"
#include "core/common/Text.h"
#include "core/language/LanguageList.h"
#include "ui/shell/UpdateCheck.h"
#include "ui/widgets/Prompter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lintara {

namespace {

// A check box placed by its layout, as wide as its text.
QCheckBox* makeCheckBox(QWidget* parent, const QString& text = {}) {
    return new QCheckBox(text, parent);
}

// Keeps its place in the layout while hidden, so the rows around it do not move.
void keepPlaceWhenHidden(QWidget* widget) {
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

// languageChanged is called after a new catalogue has been loaded and may be empty. The state and
// the prompter are kept by reference and must outlive the dialog.
OptionsDialog::OptionsDialog(AppState& state, Prompter& prompter,
                             std::function<void()> languageChanged, QWidget* parent)
    : Dialog(parent), state_(state), prompter_(prompter),
      languageChanged_(std::move(languageChanged)) {
    setObjectName(QStringLiteral("OptionsDialog"));
    applyWindowStyle(this);
    setDialogFrame(this);
    const DialogFrame frame = makeDialogFrame(this, toQ(std::string(state_.product->code)));
    header_ = frame.header;
    frame.body->setContentsMargins(0, 0, 0, 0);

    tabs = new QTabWidget(this);
    frame.body->addWidget(tabs);

    // Language: the chosen one, three rows of two flags with their names, the page row.
    languageTab = new QWidget;
    selectedLanguage = makeLabel(languageTab);
    auto* slotGrid = new QGridLayout;
    slotGrid->setContentsMargins(12, 0, 0, 0);
    slotGrid->setHorizontalSpacing(8);
    slotGrid->setVerticalSpacing(6);
    // Columns 0 and 2 hold flags, 1 and 3 names. The minimum width keeps the second pair from
    // moving with the length of the first names, and the empty column 4 takes up the spare width.
    slotGrid->setColumnMinimumWidth(1, 166);
    slotGrid->setColumnStretch(4, 1);
    // Six slots are created here while the other loops run to kLanguageSlots, so that constant
    // must not exceed six unless this loop and the slot arrays grow with it.
    for (int k = 0; k < 6; ++k) {
        languageFlags[k] = new QLabel(languageTab);
        languageFlags[k]->setFixedSize(48, 48);
        languageFlags[k]->setScaledContents(true);
        languageNames[k] = makeLabel(languageTab);
        for (QLabel* w : {languageFlags[k], languageNames[k]}) {
            w->setCursor(Qt::PointingHandCursor);
            // A QLabel has no clicked signal, so mouse and key events of both labels are caught in
            // eventFilter.
            w->installEventFilter(this);
            keepPlaceWhenHidden(w);
        }
        // The names take the focus too, so a language can be chosen from the keyboard.
        languageNames[k]->setFocusPolicy(Qt::StrongFocus);
        languageNames[k]->setStyleSheet(
            QStringLiteral("QLabel:focus { border: 1px dotted gray; }"));
        // Slots run down the first pair of columns, then down the second. Slot 4 gives row 4 % 3 =
        // 1 and column 4 / 3 * 2 = 2, so its flag is in column 2 and its name in column 3.
        const int row = k % 3;
        const int column = k / 3 * 2;
        slotGrid->addWidget(languageFlags[k], row, column);
        slotGrid->addWidget(languageNames[k], row, column + 1);
    }
    pageLabel = makeLabel(languageTab);
    previousPage = makeButton(languageTab);
    nextPage = makeButton(languageTab);
    // The buttons disappear on the first and last page; keeping their space stops the page label
    // from shifting.
    keepPlaceWhenHidden(previousPage);
    keepPlaceWhenHidden(nextPage);
    connect(previousPage, &QPushButton::clicked, this, [this] { turnLanguagePage(false); });
    connect(nextPage, &QPushButton::clicked, this, [this] { turnLanguagePage(true); });
    auto* languageRows = new QVBoxLayout(languageTab);
    languageRows->setContentsMargins(12, 11, 12, 8);
    languageRows->setSpacing(0);
    languageRows->addWidget(selectedLanguage);
    languageRows->addSpacing(16);
    languageRows->addLayout(slotGrid);
    languageRows->addStretch();
    languageRows->addSpacing(8);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(previousPage);
    pageRow->addStretch();
    pageRow->addWidget(pageLabel);
    pageRow->addStretch();
    pageRow->addWidget(nextPage);
    languageRows->addLayout(pageRow);

    // Connection: internet access, the check at start below it, the check now below that.
    connectionTab = new QWidget;
    internetSwitch = makeCheckBox(connectionTab);
    updateCheckSwitch = makeCheckBox(connectionTab);
    checkUpdateNow = makeButton(connectionTab);
    checkUpdateNow->setMinimumWidth(204);
    checkUpdateResult = makeLabel(connectionTab);
    // Hidden until there is a result to show; load hides it again so that an old result does not
    // reappear.
    checkUpdateResult->hide();
    auto* connectionRows = new QGridLayout(connectionTab);
    connectionRows->setContentsMargins(12, 14, 12, 12);
    connectionRows->setVerticalSpacing(12);
    connectionRows->setHorizontalSpacing(0);
    // Column 0 serves as a 24 pixel indent: the internet switch spans it, while the controls that
    // depend on that switch start in column 1.
    connectionRows->setColumnMinimumWidth(0, 24);
    // Each check box as wide as its text, so a click beside the text does not tick it.
    connectionRows->addWidget(internetSwitch, 0, 0, 1, 3, Qt::AlignLeft);
    connectionRows->addWidget(updateCheckSwitch, 1, 1, 1, 2, Qt::AlignLeft);
    connectionRows->addWidget(checkUpdateNow, 2, 1, Qt::AlignLeft);
    connectionRows->addWidget(checkUpdateResult, 3, 1, 1, 2);
    connectionRows->setColumnStretch(2, 1);
    connectionRows->setRowStretch(4, 1);

    // The texts of this page are fixed here and in its tab title, and retranslate does not touch
    // them.
    tablesTab = new QWidget;
    enterJumpSwitch = makeCheckBox(
        tablesTab, QStringLiteral("Jump into next field in the tables by pressing the Enter Key"));
    autoSizeSwitch = makeCheckBox(
        tablesTab, QStringLiteral("Enable Auto Size of Table Columns by Double Click"));
    auto* tableRows = new QVBoxLayout(tablesTab);
    tableRows->setContentsMargins(12, 14, 12, 12);
    tableRows->setSpacing(4);
    tableRows->addWidget(enterJumpSwitch, 0, Qt::AlignLeft);
    tableRows->addWidget(autoSizeSwitch, 0, Qt::AlignLeft);
    tableRows->addStretch();
    // clicked fires for user actions but not for setChecked(), so load has to call updateSwitches
    // itself after filling the boxes.
    for (QCheckBox* box : {internetSwitch, updateCheckSwitch, enterJumpSwitch, autoSizeSwitch})
        connect(box, &QCheckBox::clicked, this, &OptionsDialog::updateSwitches);

    // The empty titles are filled in by retranslate at the end of the constructor.
    tabs->addTab(languageTab, QString());
    // The connection page and its controls are built in either case, so load, retranslate and onOk
    // can use them even when the tab is not added.
    if (kProductType <= 2000) tabs->addTab(connectionTab, QString());
    tabs->addTab(tablesTab, QStringLiteral("Software Settings"));
    // A page shown for the first time is laid out at once, not at the next turn of the event
    // loop, so its controls are where they are drawn as soon as the tab is chosen.
    connect(tabs, &QTabWidget::currentChanged, this,
            [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); });

    okButton = makeButton(frame.bottom);
    cancelButton = makeButton(frame.bottom);
    frame.buttons->addWidget(okButton);
    frame.buttons->addWidget(cancelButton);
    frame.buttons->addStretch();
    okButton->setDefault(true);
    nameControls({{tabs, "tabs"},
                  {languageTab, "languageTab"},
                  {connectionTab, "connectionTab"},
                  {tablesTab, "tablesTab"},
                  {selectedLanguage, "selectedLanguage"},
                  {pageLabel, "pageLabel"},
                  {previousPage, "previousPage"},
                  {nextPage, "nextPage"},
                  {internetSwitch, "internetSwitch"},
                  {updateCheckSwitch, "updateCheckSwitch"},
                  {checkUpdateNow, "checkUpdateNow"},
                  {checkUpdateResult, "checkUpdateResult"},
                  {enterJumpSwitch, "enterJumpSwitch"},
                  {autoSizeSwitch, "autoSizeSwitch"},
                  {okButton, "okButton"},
                  {cancelButton, "cancelButton"}});
    for (int k = 0; k < 6; ++k) {
        languageFlags[k]->setObjectName(QStringLiteral("languageFlag%1").arg(k));
        languageNames[k]->setObjectName(QStringLiteral("languageName%1").arg(k));
    }
    connect(okButton, &QPushButton::clicked, this, &OptionsDialog::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
}

// Changes texts only: the check boxes, the chosen language and the page stay as they are, so it
// can run while the dialog is open, as it may from the languageChanged callback.
void OptionsDialog::retranslate() {
    const AppState& s = state_;
    auto t = [&s](TextId entry) { return toQ(s.text(entry)); };
    setWindowTitle(t(TextId::OptionsTitle));
    setLabelText(header_.title, t(TextId::OptionsHeading));
    tabs->setTabText(tabs->indexOf(languageTab), t(TextId::Language));
    // indexOf gives -1 when the connection tab was not added.
    if (const int index = tabs->indexOf(connectionTab); index >= 0)
        tabs->setTabText(index, t(TextId::ConnectionOptions));
    previousPage->setText(t(TextId::PreviousPage));
    nextPage->setText(t(TextId::NextPage));
    internetSwitch->setText(t(TextId::EnableInternetConnection));
    updateCheckSwitch->setText(t(TextId::CheckUpdateAtStart));
    checkUpdateNow->setText(t(TextId::CheckAvailableUpdate));
    okButton->setText(t(TextId::OptionsOk));
    cancelButton->setText(t(TextId::OptionsCancel));
    showSelectedLanguage();
    // The page label keeps its page and count; only its words follow the language.
    const int pages = languagePage(languageFiles, languagePageNumber).pages;
    setWholeText(pageLabel, t(TextId::Page) + QString::number(languagePageNumber) +
                                t(TextId::PageSeparator) + QString::number(pages));
    fitWindow(this, {509, 373});
}

// Overwrites whatever a cancelled opening left in the controls. chosenLanguage is set before the
// list is loaded, because showing the page also shows the selected language.
void OptionsDialog::load() {
    const AppState& s = state_;
    chosenLanguage = s.settings.languageName;
    loadLanguageList();
    checkUpdateResult->hide();
    tabs->setCurrentWidget(languageTab);
    internetSwitch->setChecked(s.settings.internetEnabled);
    updateCheckSwitch->setChecked(s.settings.updateCheckEnabled);
    enterJumpSwitch->setChecked(s.settings.enterMovesToNextField);
    autoSizeSwitch->setChecked(s.settings.doubleClickSizesColumn);
    // Must follow the setChecked() calls, since it derives the enabled states from the ticks.
    updateSwitches();
}

// Reads the language folder anew and returns to page 1, as the earlier page number may not exist
// in the new list.
void OptionsDialog::loadLanguageList() {
    languageFiles = withBuiltInEnglish(listLanguageFiles(state_.languageDir));
    languagePageNumber = 1;
    showLanguagePage(1);
}

void OptionsDialog::showSelectedLanguage() {
    setWholeText(selectedLanguage, toQ(state_.text(TextId::SelectedLanguage) + chosenLanguage));
}

// Draws the given page without storing its number; callers keep languagePageNumber in step. Slots
// past slotsShown are hidden but hold their place: with slotsShown at 2, slots 0 and 1 are filled
// and the rest stay blank.
void OptionsDialog::showLanguagePage(int page) {
    const AppState& s = state_;
    const LanguagePage p = languagePage(languageFiles, page);
    showSelectedLanguage();
    setWholeText(pageLabel, toQ(s.text(TextId::Page) + std::to_string(page) +
                                s.text(TextId::PageSeparator) + std::to_string(p.pages)));
    previousPage->setVisible(p.previousShown);
    nextPage->setVisible(p.nextShown);
    for (int k = 0; k < kLanguageSlots; ++k) {
        const bool shown = k < p.slotsShown;
        languageNames[k]->setVisible(shown);
        languageFlags[k]->setVisible(shown);
        if (!shown) continue;
        const std::string& name = p.languages[static_cast<std::size_t>(k)];
        setWholeText(languageNames[k], toQ(name));
        // The flag is a bitmap named after the language in the language folder, with
        // DefaultFlag.bmp as the substitute when that file does not exist. An existing file that
        // cannot be read does not lead to the substitute.
        QString flag = toQ(s.languageDir / pathFromUtf8(name + ".bmp"));
        if (!QFile::exists(flag)) flag = toQ(s.languageDir / "DefaultFlag.bmp");
        const QPixmap picture(flag);
        languageFlags[k]->setPixmap(picture);
        // Without a readable picture only the flag is hidden; the name stays visible and can still
        // be chosen.
        languageFlags[k]->setVisible(!picture.isNull());
    }
}

// Stops at both ends: with 3 pages, next on page 3 stays at 3, and previous on page 1 stays at 1.
// The page is redrawn either way.
void OptionsDialog::turnLanguagePage(bool next) {
    const int pages = languagePage(languageFiles, languagePageNumber).pages;
    if (next && pages >= languagePageNumber + 1) ++languagePageNumber;
    if (!next && languagePageNumber - 1 > 0) --languagePageNumber;
    showLanguagePage(languagePageNumber);
}

// Takes a slot counted from 1 and works out its place in the whole list. With six slots, slot 3 on
// page 2 gives 6 * 1 + 3 - 1 = 8, the ninth file. The test below turns away slots out of range and
// those past the end of the list, before the index is used.
void OptionsDialog::chooseLanguage(int slot) {
    const std::size_t index =
        static_cast<std::size_t>(kLanguageSlots * (languagePageNumber - 1) + slot - 1);
    if (slot < 1 || slot > kLanguageSlots || index >= languageFiles.size()) return;
    const std::string name = languageNameOf(languageFiles[index]);
    AppState& s = state_;
    const QString question =
        toQ(s.text(TextId::ChangeLanguageFrom) + chosenLanguage + s.text(TextId::ChangeLanguageTo) +
            name + s.text(TextId::ChangeLanguageQuestion));
    // Yes is passed as the preset answer; with any other answer the language, settings and
    // catalogue stay untouched.
    if (prompter_.askYesNo(this, question, Answer::Yes) != Answer::Yes) return;

    chosenLanguage = name;
    // The new texts apply at once and the choice is remembered at once: the user said Yes to
    // it, so leaving the dialog with Cancel does not take it back.
    s.settings.languageName = name;
    // chosenLanguage and the setting are already updated here, because the callback may relabel
    // this dialog, which shows chosenLanguage.
    const Outcome loaded = loadCatalogue(s.catalogue, s.languageDir, s.settings.languageName);
    // Runs even if loading failed, and the error is reported after the relabelling. The new
    // language name stays in the settings in that case too.
    if (languageChanged_) languageChanged_();
    // Needed separately because the callback may be empty and then nothing else would refresh the
    // label.
    showSelectedLanguage();
    if (!loaded.ok) prompter_.error(this, toQ(loaded.message));
}

// Each control depends on the one before it. With internet access off, the start check is greyed
// and so is the button, even if the start check is ticked. The tick itself is kept, so it counts
// again once internet access is switched back on.
void OptionsDialog::updateSwitches() {
    updateCheckSwitch->setEnabled(internetSwitch->isChecked());
    checkUpdateNow->setEnabled(updateCheckSwitch->isEnabled() && updateCheckSwitch->isChecked());
}

// Changes the settings in memory only; saving them is left to the caller. The update check can be
// stored as on while internet access is off, so both values matter to a reader of the settings.
void OptionsDialog::onOk() {
    Settings& s = state_.settings;
    s.languageName = chosenLanguage;
    s.internetEnabled = internetSwitch->isChecked();
    s.updateCheckEnabled = updateCheckSwitch->isChecked();
    s.enterMovesToNextField = enterJumpSwitch->isChecked();
    s.doubleClickSizesColumn = autoSizeSwitch->isChecked();
    accept();
}

// Lends the button and the result label to the update check. This class connects no click handler
// to the button itself, and both widgets live only as long as the dialog.
void OptionsDialog::attachManualCheck(UpdateCheck& check) {
    check.attachManualCheck(*checkUpdateNow, *checkUpdateResult);
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested first because the cast to QMouseEvent or QKeyEvent is valid only
    // for that type.
    const bool mouse = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool key = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (mouse || key) {
        for (int k = 0; k < kLanguageSlots; ++k) {
            if (watched == languageFlags[k] || watched == languageNames[k]) {
                // k counts from 0, while chooseLanguage expects slots from 1.
                chooseLanguage(k + 1);
                // Consumes the event. Otherwise Enter on a language name would go on to the dialog
                // and press the default OK button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lintara
