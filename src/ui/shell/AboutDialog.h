#pragma once

#include <QDialog>

class QLabel;

namespace lintara {

struct AppState;
struct ProductInfo;
class IUrlOpener;

// Product, version and the manual's code, in English in every language; below them the data
// folder, captioned from the catalogue.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const AppState& state, IUrlOpener& urls, QWidget* parent = nullptr);

    // Shows the data folder in use; open() runs it before the modal loop.
    void load();
    void open() override;

    // Recaptions the data folder from the catalogue (on Qt's LanguageChange event).
    void retranslate();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* descriptionLabel = nullptr;
    QLabel* codeLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* documentCodeLabel = nullptr;
    QLabel* webAddressLabel = nullptr;
    QLabel* logo = nullptr;
    QLabel* dataFolderCaption = nullptr;
    QLabel* dataFolder = nullptr;

    const AppState& state_;
    const ProductInfo& product_;
    IUrlOpener& urls_;
};

} // namespace lintara
