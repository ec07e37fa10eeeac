#pragma once

#include <QDialog>

class QLabel;

namespace lintara {

struct ProductInfo;
class IUrlOpener;

// Product, version and the manual's code; its texts stay English in every language.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    TFAbout(const ProductInfo& product, IUrlOpener& urls, QWidget* parent = nullptr);

    // Nothing to load: the texts are fixed; the same life cycle as every dialog.
    void open() override;

    QLabel* Label2 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ProductInfo& product_;
    IUrlOpener& urls_;
};

} // namespace lintara
