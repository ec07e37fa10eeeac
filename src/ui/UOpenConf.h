#pragma once

#include "ui/Style.h"

#include <QDialog>

#include <string>
#include <vector>

class QFrame;
class QListWidget;
class QPushButton;

namespace lintara {

struct AppState;

// Lists the configurations and returns the chosen one.
class TFOpenConf : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    explicit TFOpenConf(AppState& state, QWidget* parent = nullptr);

    // Lists the configurations and preselects the active one; open() runs it before the modal
    // loop.
    void load();
    void open() override;

    void Set_Lang() override;

    std::vector<std::string> SL;
    std::string Name_Conf;
    QListWidget* ListBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AppState& state_;
    HeaderLabels header_;
    QFrame* bottom_ = nullptr;
};

} // namespace lintara
