#pragma once

#include "core/area/ExchangeArea.h"
#include "ui/tables/AreaMapPicture.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace lintara {

struct AppState;
class Prompter;

// The picture of the exchange area as a widget: tooltips list the rows of the cell under the
// mouse, a double click asks for them.
class AreaMapView : public QWidget {
    Q_OBJECT
public:
    explicit AreaMapView(QWidget* parent = nullptr);
    void setModel(const area::AreaModel* model, AreaMapLabels labels);
    // Live values over the picture, the bytes changed since the last call marked; the
    // tooltips add the byte's value.
    void showValues(const simulation::AreaBytes& bytes);
    void clearValues();
    const AreaMapValues* values() const { return values_ ? &*values_ : nullptr; }
    const AreaMapGeometry& geometry() const { return geometry_; }
    QSize sizeHint() const override;
    // The tooltip at a point of the picture; empty off the cells.
    QString toolTipAt(const QPointF& at) const;

signals:
    // The points of the cell double-clicked, ascending.
    void pointsActivated(const std::vector<int>& points);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const area::AreaModel* model_ = nullptr;
    AreaMapLabels labels_;
    AreaMapGeometry geometry_;
    std::optional<AreaMapValues> values_;
};

// "Exchange Area Map": both directions of the area, the findings below, errors first. Shows the
// rows an open table dialog holds (edits not yet saved included) and the other table's file.
class AreaMapWindow : public QDialog {
    Q_OBJECT
public:
    AreaMapWindow(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // The grids shown live; nullptr for a table read from its file instead.
    struct LiveGrids {
        const RowStore* bacnetRead = nullptr;
        const RowStore* bacnetWrite = nullptr;
        const RowStore* snmpRead = nullptr;
        const RowStore* snmpWrite = nullptr;
    };
    // Reads the tables that are not live from the active configuration and draws.
    void load(const LiveGrids& live);
    // load(), then shows the window (not modal).
    void open(const LiveGrids& live);
    // Draws again from the live grids (after an edit).
    void refresh();

    // Relabels the window from the catalogue (on Qt's LanguageChange event).
    void retranslate();
    const area::AreaModel& model() const { return model_; }

signals:
    // The user asked to go to a row of a table.
    void rowRequested(PointTable table, int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void savePng();
    void requestPoint(int point);
    void requestOneOf(const std::vector<int>& points);
    bool isLive(PointTable table) const;
    QString tableName(PointTable table) const;

    AppState& state_;
    Prompter& prompter_;
    LiveGrids live_;
    area::LoadedTables fromFiles_;
    area::AreaModel model_;
    AreaMapView* view = nullptr;
    QListWidget* findingsList = nullptr;
    QPushButton* savePngButton = nullptr;
    QPushButton* closeButton = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace lintara
