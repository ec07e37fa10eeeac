#include "ui/shell/OptionsDialog.h"

#include "core/shell/AppState.h"
#include "core/common/Text.h"
#include "core/language/LanguageList.h"
#include "ui/shell/UpdateCheck.h"
#include "ui/widgets/Prompter.h"

#include <QEvent>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace lintara {

namespace {

constexpr int kClientWidth = 509;
constexpr int kClientHeight = 373;

QCheckBox* makeCheckBox(QWidget* parent, int left, int top, const QString& text = {}) {
    auto* box = new QCheckBox(text, parent);
    box->move(left, top);
    box->adjustSize();
    return box;
}

} // namespace

OptionsDialog::OptionsDialog(AppState& state, Prompter& prompter,
                             std::function<void()> languageChanged, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter),
      languageChanged_(std::move(languageChanged)) {
    setObjectName(QStringLiteral("OptionsDialog"));
    applyWindowStyle(this);
    setFixedDialogFrame(this, kClientWidth, kClientHeight);
    header_ = makeHeaderPanel(this, toQ(std::string(state_.product->code)));

    tabs = new QTabWidget(this);
    tabs->setGeometry(0, kHeaderHeight, kClientWidth,
                      kClientHeight - kHeaderHeight - kBottomPanelHeight);

    languageTab = new QWidget;
    selectedLanguage = makeLabel(languageTab, 12, 11);
    const int slotLeft[6] = {24, 26, 24, 254, 254, 254};
    const int slotTop[6] = {40, 94, 148, 40, 94, 148};
    const int labelLeft[6] = {80, 80, 80, 310, 310, 310};
    const int labelTop[6] = {56, 110, 164, 56, 110, 164};
    for (int k = 0; k < 6; ++k) {
        languageFlags[k] = new QLabel(languageTab);
        languageFlags[k]->setGeometry(slotLeft[k], slotTop[k], 48, 48);
        languageFlags[k]->setScaledContents(true);
        languageNames[k] = makeLabel(languageTab, labelLeft[k], labelTop[k]);
        for (QLabel* w : {languageFlags[k], languageNames[k]}) {
            w->setCursor(Qt::PointingHandCursor);
            w->installEventFilter(this);
        }
        // The names take the focus too, so a language can be chosen from the keyboard.
        languageNames[k]->setFocusPolicy(Qt::StrongFocus);
        languageNames[k]->setStyleSheet(
            QStringLiteral("QLabel:focus { border: 1px dotted gray; }"));
    }
    pageLabel = makeLabel(languageTab, 220, 212);
    previousPage = makeButton(languageTab, 12, 204);
    nextPage = makeButton(languageTab, 379, 205);
    connect(previousPage, &QPushButton::clicked, this, [this] { turnLanguagePage(false); });
    connect(nextPage, &QPushButton::clicked, this, [this] { turnLanguagePage(true); });

    connectionTab = new QWidget;
    internetSwitch = makeCheckBox(connectionTab, 12, 16);
    updateCheckSwitch = makeCheckBox(connectionTab, 36, 47);
    checkUpdateNow = makeButton(connectionTab, 36, 78, 204, 28);
    checkUpdateResult = makeLabel(connectionTab, 40, 120);
    checkUpdateResult->hide();

    tablesTab = new QWidget;
    enterJumpSwitch = makeCheckBox(
        tablesTab, 12, 16,
        QStringLiteral("Jump into next field in the tables by pressing the Enter Key"));
    autoSizeSwitch = makeCheckBox(
        tablesTab, 12, 39, QStringLiteral("Enable Auto Size of Table Columns by Double Click"));
    for (QCheckBox* box : {internetSwitch, updateCheckSwitch, enterJumpSwitch, autoSizeSwitch})
        connect(box, &QCheckBox::clicked, this, &OptionsDialog::updateSwitches);

    tabs->addTab(languageTab, QString());
    if (kProductType <= 2000) tabs->addTab(connectionTab, QString());
    tabs->addTab(tablesTab, QStringLiteral("Software Settings"));

    QFrame* bottom = makeBottomPanel(this);
    okButton = makeButton(bottom, 16, 6);
    cancelButton = makeButton(bottom, 134, 6);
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

void OptionsDialog::retranslate() {
    const AppState& s = state_;
    auto t = [&s](TextId entry) { return toQ(s.text(entry)); };
    setWindowTitle(t(TextId::OptionsTitle));
    setLabelText(header_.title, t(TextId::OptionsHeading));
    tabs->setTabText(tabs->indexOf(languageTab), t(TextId::Language));
    if (const int index = tabs->indexOf(connectionTab); index >= 0)
        tabs->setTabText(index, t(TextId::ConnectionOptions));
    previousPage->setText(t(TextId::PreviousPage));
    nextPage->setText(t(TextId::NextPage));
    internetSwitch->setText(t(TextId::EnableInternetConnection));
    internetSwitch->adjustSize();
    updateCheckSwitch->setText(t(TextId::CheckUpdateAtStart));
    updateCheckSwitch->adjustSize();
    checkUpdateNow->setText(t(TextId::CheckAvailableUpdate));
    okButton->setText(t(TextId::OptionsOk));
    cancelButton->setText(t(TextId::OptionsCancel));
    showSelectedLanguage();
    // The page label keeps its page and count; only its words follow the language.
    const int pages = languagePage(languageFiles, languagePageNumber).pages;
    setLabelText(pageLabel, t(TextId::Page) + QString::number(languagePageNumber) +
                                t(TextId::PageSeparator) + QString::number(pages));
}

void OptionsDialog::open() {
    load();
    exec();
}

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
    updateSwitches();
}

void OptionsDialog::loadLanguageList() {
    languageFiles = withBuiltInEnglish(listLanguageFiles(state_.languageDir));
    languagePageNumber = 1;
    showLanguagePage(1);
}

void OptionsDialog::showSelectedLanguage() {
    setLabelText(selectedLanguage, toQ(state_.text(TextId::SelectedLanguage) + chosenLanguage));
}

void OptionsDialog::showLanguagePage(int page) {
    const AppState& s = state_;
    const LanguagePage p = languagePage(languageFiles, page);
    showSelectedLanguage();
    setLabelText(pageLabel, toQ(s.text(TextId::Page) + std::to_string(page) +
                                s.text(TextId::PageSeparator) + std::to_string(p.pages)));
    previousPage->setVisible(p.previousShown);
    nextPage->setVisible(p.nextShown);
    for (int k = 0; k < kLanguageSlots; ++k) {
        const bool shown = k < p.slotsShown;
        languageNames[k]->setVisible(shown);
        languageFlags[k]->setVisible(shown);
        if (!shown) continue;
        const std::string& name = p.languages[static_cast<std::size_t>(k)];
        setLabelText(languageNames[k], toQ(name));
        QString flag = toQ(s.languageDir / pathFromUtf8(name + ".bmp"));
        if (!QFile::exists(flag)) flag = toQ(s.languageDir / "DefaultFlag.bmp");
        const QPixmap picture(flag);
        languageFlags[k]->setPixmap(picture);
        languageFlags[k]->setVisible(!picture.isNull());
    }
}

void OptionsDialog::turnLanguagePage(bool next) {
    const int pages = languagePage(languageFiles, languagePageNumber).pages;
    if (next && pages >= languagePageNumber + 1) ++languagePageNumber;
    if (!next && languagePageNumber - 1 > 0) --languagePageNumber;
    showLanguagePage(languagePageNumber);
}

void OptionsDialog::chooseLanguage(int slot) {
    const std::size_t index =
        static_cast<std::size_t>(kLanguageSlots * (languagePageNumber - 1) + slot - 1);
    if (slot < 1 || slot > kLanguageSlots || index >= languageFiles.size()) return;
    const std::string name = languageNameOf(languageFiles[index]);
    AppState& s = state_;
    const QString question =
        toQ(s.text(TextId::ChangeLanguageFrom) + chosenLanguage + s.text(TextId::ChangeLanguageTo) +
            name + s.text(TextId::ChangeLanguageQuestion));
    if (prompter_.askYesNo(this, question) != Answer::Yes) return;

    chosenLanguage = name;
    // The new texts apply at once; the remembered language changes only with OK.
    const std::string kept = s.settings.languageName;
    s.settings.languageName = name;
    const Outcome loaded = loadCatalogue(s.catalogue, s.languageDir, s.settings.languageName);
    s.settings.languageName = kept;
    if (languageChanged_) languageChanged_();
    showSelectedLanguage();
    if (!loaded.ok) prompter_.error(this, toQ(loaded.message));
}

void OptionsDialog::updateSwitches() {
    updateCheckSwitch->setEnabled(internetSwitch->isChecked());
    checkUpdateNow->setEnabled(updateCheckSwitch->isEnabled() && updateCheckSwitch->isChecked());
}

void OptionsDialog::onOk() {
    Settings& s = state_.settings;
    s.languageName = chosenLanguage;
    s.internetEnabled = internetSwitch->isChecked();
    s.updateCheckEnabled = updateCheckSwitch->isChecked();
    s.enterMovesToNextField = enterJumpSwitch->isChecked();
    s.doubleClickSizesColumn = autoSizeSwitch->isChecked();
    accept();
}

void OptionsDialog::attachManualCheck(UpdateCheck& check) {
    check.attachManualCheck(*checkUpdateNow, *checkUpdateResult);
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool mouse = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool key = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (mouse || key) {
        for (int k = 0; k < kLanguageSlots; ++k) {
            if (watched == languageFlags[k] || watched == languageNames[k]) {
                chooseLanguage(k + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace lintara
