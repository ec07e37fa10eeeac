#pragma once

#include <QDialog>

class QLabel;

namespace lintara {

struct AppState;
struct ProductInfo;
class IUrlOpener;

// Product, version and the manual's code, in English in every language; below them the data
// folder, captioned from the catalogue.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    TFAbout(const ProductInfo& product, IUrlOpener& urls, QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image2 = nullptr;

    // Shows the folder that holds the configurations, captioned from the catalogue.
    void showDataFolderOf(const AppState& state) { state_ = &state; }
    QLabel* dataFolderCaptionLabel() const { return dataFolderCaption_; }
    QLabel* dataFolderLabel() const { return dataFolder_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ProductInfo& product_;
    IUrlOpener& urls_;
    const AppState* state_ = nullptr;
    QLabel* dataFolderCaption_ = nullptr;
    QLabel* dataFolder_ = nullptr;
};

} // namespace lintara
