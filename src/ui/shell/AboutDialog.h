#pragma once

#include "ui/widgets/Dialog.h"

class QLabel;

namespace lintara {

class ElidedLabel;
struct AppState;
struct ProductInfo;
class IUrlOpener;

// Product, version and the manual's code, in English in every language; below them the data
// folder, captioned from the catalogue.
class AboutDialog : public Dialog {
    Q_OBJECT
public:
    AboutDialog(const AppState& state, IUrlOpener& urls, QWidget* parent = nullptr);

    // Shows the data folder in use.
    void load() override;
    // Recaptions the data folder from the catalogue.
    void retranslate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* descriptionLabel = nullptr;
    QLabel* codeLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* documentCodeLabel = nullptr;
    QLabel* webAddressLabel = nullptr;
    QLabel* logo = nullptr;
    QLabel* dataFolderCaption = nullptr;
    ElidedLabel* dataFolder = nullptr;

    const AppState& state_;
    const ProductInfo& product_;
    IUrlOpener& urls_;
};

} // namespace lintara
