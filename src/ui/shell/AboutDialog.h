#pragma once

#include <QDialog>

class QLabel;

namespace lintara {

struct ProductInfo;
class IUrlOpener;

// Product, version and the manual's code; its texts stay English in every language.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const ProductInfo& product, IUrlOpener& urls, QWidget* parent = nullptr);

    // Nothing to load: the texts are fixed; the same life cycle as every dialog.
    void open() override;

    QLabel* descriptionLabel = nullptr;
    QLabel* codeLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* documentCodeLabel = nullptr;
    QLabel* webAddressLabel = nullptr;
    QLabel* logo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ProductInfo& product_;
    IUrlOpener& urls_;
};

} // namespace lintara
