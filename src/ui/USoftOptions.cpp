/*
 * Shows and stores the user's choices of language, internet use, update checking and table
 * behaviour. Each showing copies the settings into the controls, and OK copies them back in one
 * go. Language works differently: a confirmed choice loads its catalogue and changes the texts
 * straight away, while Language_In_Use carries the chosen name until OK. The languages found on
 * disk are spread over pages of flag and name slots; Show_Page selects the page, and the event
 * filter turns a click or key press on a slot into a language choice.
 */
#include "ui/USoftOptions.h"

#include "shell/AppState.h"
#include "common/Text.h"
#include "shell/LanguageList.h"
#include "ui/Prompter.h"
#include "ui/ULintaraFirmWare.h"
#include "ui/shell/UpdateCheck.h"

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

// No layout manages these boxes, so each must be sized to its text. Boxes created without text are
// sized again once Set_Lang has given them one.
QCheckBox* makeCheckBox(QWidget* parent, int left, int top, const QString& text = {}) {
    auto* box = new QCheckBox(text, parent);
    box->move(left, top);
    box->adjustSize();
    return box;
}

} // namespace

TFSoftOptions::TFSoftOptions(TFLintaraFirmWare& main) : QDialog(&main), main_(main) {
    setObjectName(QStringLiteral("FSoftOptions"));
    applyWindowStyle(this);
    setFixedDialogFrame(this, kClientWidth, kClientHeight);
    header_ = makeHeaderPanel(this, toQ(std::string(main_.state().product->code)));

    PC_Options = new QTabWidget(this);
    PC_Options->setGeometry(0, kHeaderHeight, kClientWidth,
                            kClientHeight - kHeaderHeight - kBottomPanelHeight);

    TS_Language = new QWidget;
    L_Sel_Lang = makeLabel(TS_Language, 12, 11);
    // Slots run down the left column and then down the right one. Slot k = 4 is the middle of the
    // right column, with its flag at (254, 94) and its name at (310, 110).
    const int slotLeft[6] = {24, 26, 24, 254, 254, 254};
    const int slotTop[6] = {40, 94, 148, 40, 94, 148};
    const int labelLeft[6] = {80, 80, 80, 310, 310, 310};
    const int labelTop[6] = {56, 110, 164, 56, 110, 164};
    // The paging and event code indexes both label arrays up to kLanguageSlots, so this loop must
    // create at least that many slots.
    for (int k = 0; k < 6; ++k) {
        I_L[k] = new QLabel(TS_Language);
        I_L[k]->setGeometry(slotLeft[k], slotTop[k], 48, 48);
        I_L[k]->setScaledContents(true);
        L_L[k] = makeLabel(TS_Language, labelLeft[k], labelTop[k]);
        // A QLabel has no clicked signal, so mouse and key events are caught by this dialog's
        // eventFilter instead.
        for (QLabel* w : {I_L[k], L_L[k]}) {
            w->setCursor(Qt::PointingHandCursor);
            w->installEventFilter(this);
        }
        // The names take the focus too, so a language can be chosen from the keyboard.
        L_L[k]->setFocusPolicy(Qt::StrongFocus);
        L_L[k]->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted gray; }"));
    }
    L_Page_Lang = makeLabel(TS_Language, 220, 212);
    Btn_Prev = makeButton(TS_Language, 12, 204);
    Btn_Next = makeButton(TS_Language, 379, 205);
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(false); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(true); });

    TS_Con_Options = new QWidget;
    CB_En_Con = makeCheckBox(TS_Con_Options, 12, 16);
    CB_Update = makeCheckBox(TS_Con_Options, 36, 47);
    Btn_Check_Update = makeButton(TS_Con_Options, 36, 78, 204, 28);
    LL_Check_Update = makeLabel(TS_Con_Options, 40, 120);
    LL_Check_Update->hide();
    // The button's click is not connected here; the update check gets both the button and the
    // label for its result.
    main_.updateCheck().attachManualCheck(*Btn_Check_Update, *LL_Check_Update);

    TS_Soft_Settings = new QWidget;
    CB_Soft_Set_Jump_Table = makeCheckBox(
        TS_Soft_Settings, 12, 16,
        QStringLiteral("Jump into next field in the tables by pressing the Enter Key"));
    CB_DoubleClick_Auto_Size = makeCheckBox(
        TS_Soft_Settings, 12, 39,
        QStringLiteral("Enable Auto Size of Table Columns by Double Click"));
    // clicked() comes from user action and not from setChecked(), so showEvent has to call
    // Update_CheckBox itself after filling the boxes.
    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);

    PC_Options->addTab(TS_Language, QString());
    // The page and its controls are created for every product type and only the tab is
    // conditional. The code that fills and reads the check boxes therefore needs no test of its
    // own.
    if (ProductType <= 2000) PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QStringLiteral("Software Settings"));

    QFrame* bottom = makeBottomPanel(this);
    Btn_OK = makeButton(bottom, 16, 6);
    Btn_Cancel = makeButton(bottom, 134, 6);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

// First runs from the constructor, before showEvent has supplied the language list and name, so it
// must cope with both being empty.
void TFSoftOptions::Set_Lang() {
    const AppState& s = main_.state();
    auto t = [&s](int entry) { return toQ(s.text(entry)); };
    setWindowTitle(t(38));
    setLabelText(header_.L_SW_Desc, t(39));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), t(40));
    // indexOf gives -1 when the page was not added as a tab.
    if (const int index = PC_Options->indexOf(TS_Con_Options); index >= 0)
        PC_Options->setTabText(index, t(41));
    Btn_Prev->setText(t(45));
    Btn_Next->setText(t(46));
    CB_En_Con->setText(t(47));
    // Translations differ in length, and a box left at its old size would cut off a longer text.
    CB_En_Con->adjustSize();
    CB_Update->setText(t(48));
    CB_Update->adjustSize();
    Btn_Check_Update->setText(t(49));
    Btn_OK->setText(t(50));
    Btn_Cancel->setText(t(51));
    showSelectedLanguage();
    // The page label keeps its page and count; only its words follow the language.
    const int pages = languagePage(SL_Languages, Show_Page).pages;
    setLabelText(L_Page_Lang, t(43) + QString::number(Show_Page) + t(44) + QString::number(pages));
}

// Starts each showing from the stored settings, so control states left by a cancelled showing are
// dropped. Language_In_Use must be set before the list is built, because drawing the page also
// writes the selected language's name.
void TFSoftOptions::showEvent(QShowEvent* event) {
    const AppState& s = main_.state();
    Language_In_Use = s.settings.LanguageName;
    Create_Lang_List();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(s.settings.EnableInternet);
    CB_Update->setChecked(s.settings.EnableUpdateCheck);
    CB_Soft_Set_Jump_Table->setChecked(s.settings.JumpFieldInTables);
    CB_DoubleClick_Auto_Size->setChecked(s.settings.DoubleClickAutoSize);
    Update_CheckBox();
    QDialog::showEvent(event);
}

// Reads the directory again at each call, so language files added since the last showing appear.
// The page goes back to 1 because the old one may no longer exist.
void TFSoftOptions::Create_Lang_List() {
    SL_Languages = listLanguageFiles(main_.state().LanguageDir);
    Show_Page = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::showSelectedLanguage() {
    setLabelText(L_Sel_Lang, toQ(main_.state().text(42) + Language_In_Use));
}

// Draws the given page, counted from 1, without changing Show_Page; callers keep the two equal.
void TFSoftOptions::Update_Lang_Page(int page) {
    const AppState& s = main_.state();
    const LanguagePage p = languagePage(SL_Languages, page);
    showSelectedLanguage();
    setLabelText(L_Page_Lang, toQ(s.text(43) + std::to_string(page) + s.text(44) +
                                  std::to_string(p.pages)));
    Btn_Prev->setVisible(p.previousShown);
    Btn_Next->setVisible(p.nextShown);
    for (int k = 0; k < kLanguageSlots; ++k) {
        const bool shown = k < p.slotsShown;
        L_L[k]->setVisible(shown);
        I_L[k]->setVisible(shown);
        // Unused slots on the last page are only hidden. Skipping them also keeps the index below
        // within the languages of this page.
        if (!shown) continue;
        const std::string& name = p.languages[static_cast<std::size_t>(k)];
        setLabelText(L_L[k], toQ(name));
        // The flag is looked up by language name, so a language called French would use
        // French.bmp, and DefaultFlag.bmp if that file is absent.
        QString flag = toQ(s.LanguageDir / pathFromUtf8(name + ".bmp"));
        if (!QFile::exists(flag)) flag = toQ(s.LanguageDir / "DefaultFlag.bmp");
        const QPixmap picture(flag);
        I_L[k]->setPixmap(picture);
        // If neither picture can be read, the flag is hidden and the name alone remains to be
        // clicked.
        I_L[k]->setVisible(!picture.isNull());
    }
}

// Keeps Show_Page between 1 and the page count: with 3 pages, Next on page 3 and Previous on page
// 1 both leave the page as it is.
void TFSoftOptions::Btn_NextClick(bool next) {
    const int pages = languagePage(SL_Languages, Show_Page).pages;
    if (next && pages >= Show_Page + 1) ++Show_Page;
    if (!next && Show_Page - 1 > 0) --Show_Page;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot) {
    // Slots and pages count from 1, the list from 0. With six slots per page, slot 3 on page 2
    // gives 6 * 1 + 3 - 1 = 8, the ninth language. A slot of 0 on page 1 would wrap to a huge
    // value, but the range test below returns before the index is used.
    const std::size_t index = static_cast<std::size_t>(kLanguageSlots * (Show_Page - 1) + slot - 1);
    if (slot < 1 || slot > kLanguageSlots || index >= SL_Languages.size()) return;
    const std::string name = languageNameOf(SL_Languages[index]);
    AppState& s = main_.state();
    const QString question = toQ(s.text(54) + Language_In_Use + s.text(55) + name + s.text(56));
    if (main_.prompter().askYesNo(this, question) != Answer::Yes) return;

    Language_In_Use = name;
    // The new texts apply at once; the remembered language changes only with OK.
    const std::string kept = s.settings.LanguageName;
    // Init_Language is handed the settings field itself, so the chosen name is placed there just
    // for the call. The kept name goes back whether or not the load succeeded.
    s.settings.LanguageName = name;
    const LoadResult loaded = Init_Language(s.catalogue, s.LanguageDir, s.settings.LanguageName);
    s.settings.LanguageName = kept;
    main_.Change_Language();
    showSelectedLanguage();
    // Reported last, after the windows have taken up the catalogue in the state the load left it.
    if (!loaded.ok) main_.prompter().error(this, toQ(loaded.message));
}

// The options form a chain: internet use enables the update box, and the button needs that box
// both enabled and ticked. The order matters, since the second line reads the state set by the
// first. With internet use off, a ticked update box turns grey but keeps its tick.
void TFSoftOptions::Update_CheckBox() {
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_OKClick() {
    Settings& s = main_.state().settings;
    s.LanguageName = Language_In_Use;
    s.EnableInternet = CB_En_Con->isChecked();
    // Stores the tick even while the box is greyed out, so the choice is still there when internet
    // use is turned on again.
    s.EnableUpdateCheck = CB_Update->isChecked();
    s.JumpFieldInTables = CB_Soft_Set_Jump_Table->isChecked();
    s.DoubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

// Accepts a left button release, or Space, Return or Enter, on a flag or a name. Returning true
// stops the event there; otherwise Return on a focused name would go on to the dialog, where Qt
// uses it to press the default button. Other events take the normal path.
bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event) {
    const bool mouse = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool key = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (mouse || key) {
        for (int k = 0; k < kLanguageSlots; ++k) {
            if (watched == I_L[k] || watched == L_L[k]) {
                // LangClick counts slots from 1.
                LangClick(k + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lintara
