/*
 * Declares a modal options dialog whose working state is Show_Page, SL_Languages and
 * Language_In_Use, kept beside pointers to its widgets. open() is overridden so that load() has
 * filled the dialog before its modal loop starts. The constructor takes the main object by
 * reference and main_ keeps that reference, so the object must outlive the dialog.
 */
#pragma once

#include "ui/Style.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace lintara {

class TFLintaraFirmWare;

// Language, internet access and the table editors' behaviour.
class TFSoftOptions : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    explicit TFSoftOptions(TFLintaraFirmWare& main);

    // Shows the stored settings and the first language page; open() runs it before the modal
    // loop.
    void load();
    void open() override;

    void Set_Lang() override;
    void Create_Lang_List();
    void Update_Lang_Page(int page);
    void Btn_NextClick(bool next);
    void LangClick(int slot); // slot 1..6
    void Update_CheckBox();
    void Btn_OKClick();

    std::vector<std::string> SL_Languages;
    int Show_Page = 1;
    std::string Language_In_Use;

    // The widget pointers are null until the widgets exist; nothing may go through them before
    // that.
    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QWidget* TS_Soft_Settings = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    // Both arrays are indexed 0 to 5, whereas LangClick counts its slots from 1 to 6.
    std::array<QLabel*, 6> I_L{};
    std::array<QLabel*, 6> L_L{};
    QLabel* L_Page_Lang = nullptr;
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox* CB_DoubleClick_Auto_Size = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelectedLanguage();

    TFLintaraFirmWare& main_;
    HeaderLabels header_;
};

} // namespace lintara
