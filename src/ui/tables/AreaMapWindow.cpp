/*
 * Shows the area map in a window of its own, with tool tips, a list of findings and a way back to
 * the table rows. load() takes the caller's live row stores and reads the configuration's tables
 * for the rest; refresh() builds the model from both and hands it to the view and the list. Points
 * travel as indices into model_.points(), so each rebuild has to renew the list as well. A double
 * click in the view or the list ends in requestPoint, which emits rowRequested for a live table
 * and otherwise names the row in the status line.
 */
#include "ui/tables/AreaMapWindow.h"

#include "core/area/ConfigurationCheck.h"
#include "core/common/Text.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Prompter.h"
#include "ui/widgets/Style.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace lintara {

namespace {

// Under this role each list item carries the index of its finding's point in the model.
constexpr int kPointRole = Qt::UserRole + 1;

} // namespace

// ---- AreaMapView ------------------------------------------------------------------------------

AreaMapView::AreaMapView(QWidget* parent) : QWidget(parent) {
    setObjectName("areaMapView");
    setMouseTracking(true);
    const QSizeF size = geometry_.size();
    setFixedSize(static_cast<int>(size.width() + 0.5), static_cast<int>(size.height() + 0.5));
}

void AreaMapView::setModel(const area::AreaModel* model, AreaMapLabels labels) {
    // Only the address is kept, so the model must outlive the view's use of it. The window passes
    // its own member, which refresh() refills in place.
    model_ = model;
    labels_ = std::move(labels);
    update();
}

QSize AreaMapView::sizeHint() const { return size(); }

void AreaMapView::showValues(const simulation::AreaBytes& bytes) {
    // The first call creates the store of earlier values; after clearValues() the next update
    // starts anew and marks nothing as changed.
    if (!values_) values_.emplace();
    values_->update(bytes);
    update();
}

void AreaMapView::clearValues() {
    values_.reset();
    update();
}

void AreaMapView::paintEvent(QPaintEvent*) {
    if (!model_) return;
    QPainter painter(this);
    paintAreaMap(painter, *model_, labels_, geometry_, values());
}

QString AreaMapView::toolTipAt(const QPointF& at) const {
    if (!model_) return {};
    const auto bit = geometry_.bitAt(*model_, at);
    if (!bit) return {};
    const auto [direction, index] = *bit;
    const int byte = index / 8;
    const bool split = model_->isSplitByte(direction, byte);
    // A split byte is asked about one bit, any other about all eight: over bit 3 of split byte 12
    // the text begins "12.3", over an unsplit byte 12 "12.0-7".
    const int first = split ? index : byte * 8;
    const int last = split ? index : first + 7;
    QString text = QStringLiteral("%1.%2").arg(byte).arg(split ? QString::number(index % 8)
                                                               : QStringLiteral("0-7"));
    std::vector<int> points;
    // A point that covers several bits turns up at each of them, so it is added only once.
    for (int b = first; b <= last; ++b)
        for (const int p : model_->pointsAt(direction, b))
            if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
    std::sort(points.begin(), points.end());
    for (const int p : points) {
        const area::AreaPoint& point = model_->points()[static_cast<std::size_t>(p)];
        text += QStringLiteral("\n%1 %2 \"%3\" %4")
                    .arg(QString::fromLatin1(sectionName(point.table)))
                    .arg(point.row)
                    .arg(toQ(point.name), toQ(area::bitRangeText(point)));
    }
    if (values_) {
        const unsigned value = values_->bytes().byte(direction, byte);
        text += QStringLiteral("\n") + labels_.value +
                QStringLiteral("0x%1 (%2)").arg(hexByte(value)).arg(value);
    }
    return text;
}

bool AreaMapView::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && model_) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(e);
}

void AreaMapView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!model_) return;
    const auto bit = geometry_.bitAt(*model_, e->position());
    if (!bit) return;
    const auto [direction, index] = *bit;
    // A byte that is not split stands for all its bits.
    const bool split = model_->isSplitByte(direction, index / 8);
    std::vector<int> points;
    // index / 8 * 8 rounds down to the byte's first bit: 13 gives 8, and the loop would run from 8
    // to 15.
    for (int b = split ? index : index / 8 * 8; b <= (split ? index : index / 8 * 8 + 7); ++b)
        for (const int p : model_->pointsAt(direction, b))
            if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
    std::sort(points.begin(), points.end());
    if (!points.empty()) emit pointsActivated(points);
}

// ---- AreaMapWindow ----------------------------------------------------------------------------

AreaMapWindow::AreaMapWindow(AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter) {
    setObjectName("AreaMapWindow");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    view = new AreaMapView;
    // The picture keeps its size; a window smaller than it scrolls.
    auto* scroll = new QScrollArea;
    // The scroll area takes ownership of the view, which was made without a parent.
    scroll->setWidget(view);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll, 1);
    findingsList = new QListWidget;
    findingsList->setObjectName("findingsList");
    findingsList->setMinimumHeight(80);
    findingsList->setMaximumHeight(170);
    layout->addWidget(findingsList, 0);
    auto* buttons = new QHBoxLayout;
    status_ = makeLabel(this);
    buttons->addWidget(status_, 1);
    savePngButton = makeButton(this);
    closeButton = makeButton(this);
    buttons->addWidget(savePngButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    nameControls({{view, "areaMapView"},
                  {status_, "statusLabel"},
                  {savePngButton, "savePngButton"},
                  {closeButton, "closeButton"}});

    connect(view, &AreaMapView::pointsActivated, this, &AreaMapWindow::requestOneOf);
    connect(findingsList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { requestPoint(item->data(kPointRole).toInt()); });
    connect(savePngButton, &QPushButton::clicked, this, &AreaMapWindow::savePng);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // The texts are set only now, since retranslate() needs the buttons and the view to exist.
    retranslate();
}

void AreaMapWindow::retranslate() {
    setWindowTitle(toQ(state_.text(TextId::AreaMapTitle)));
    savePngButton->setText(toQ(state_.text(TextId::MapSaveAsPng)));
    closeButton->setText(toQ(state_.text(TextId::MapClose)));
    // In the constructor the window is still hidden, so nothing is built before load() has
    // supplied tables; a hidden window catches up at the next open().
    if (isVisible()) refresh();
    // Room for the whole picture and a few findings, as far as the screen has it.
    const QSize picture = view->size();
    fitWindow(this, {picture.width() + 52, picture.height() + 260});
}

void AreaMapWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

QString AreaMapWindow::tableName(PointTable table) const {
    return toQ(state_.text(facts(table).titleEntry));
}

void AreaMapWindow::load(const LiveGrids& live) {
    // The live stores are kept as pointers and read at each refresh(), so they must stay valid as
    // long as the window may refresh. The file tables are read once here; later changes in the
    // files show after the next load().
    live_ = live;
    fromFiles_ = area::LoadedTables{};
    if (state_.configurationActive())
        fromFiles_ = loadTables(state_.activeConfiguration);
    else {
        fromFiles_.bacnetRead = makeBacnetGrid(false, 1);
        fromFiles_.bacnetWrite = makeBacnetGrid(true, 1);
        fromFiles_.snmpRead = makeSnmpGrid(false);
        fromFiles_.snmpWrite = makeSnmpGrid(true);
    }
    refresh();
}

void AreaMapWindow::open(const LiveGrids& live) {
    load(live);
    show();
    raise();
    activateWindow();
}

void AreaMapWindow::refresh() {
    // A live store wins over the saved table, so unsaved edits show in the map. The written return
    // type hands on a reference; a deduced one would copy the store.
    const auto pick = [](const RowStore* live, const RowStore& file) -> const RowStore& {
        return live ? *live : file;
    };
    model_ = area::AreaModel::build({pick(live_.bacnetRead, fromFiles_.bacnetRead),
                                     pick(live_.bacnetWrite, fromFiles_.bacnetWrite),
                                     pick(live_.snmpRead, fromFiles_.snmpRead),
                                     pick(live_.snmpWrite, fromFiles_.snmpWrite)});
    // The labels are fetched each time, so a language change reaches the picture through refresh()
    // as well.
    view->setModel(&model_, AreaMapLabels::fromCatalogue(state_.catalogue));

    // Findings come errors first from the model.
    const int keep = findingsList->currentRow();
    findingsList->clear();
    for (const area::Finding& f : model_.findings()) {
        const area::AreaPoint& p = model_.points()[static_cast<std::size_t>(f.point)];
        const area::Level level = area::levelOf(f.kind);
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 \u2014 %2, %3%4: %5")
                .arg(toQ(state_.text(area::levelEntry(level))), tableName(p.table),
                     toQ(state_.text(TextId::MapRow)), QString::number(p.row),
                     toQ(area::findingMessage(model_, f, state_.catalogue))));
        item->setData(kPointRole, f.point);
        item->setForeground(level == area::Level::Error     ? QColor(170, 20, 20)
                            : level == area::Level::Warning ? QColor(150, 90, 0)
                                                            : QColor(70, 70, 70));
        findingsList->addItem(item);
    }
    if (keep >= 0 && keep < findingsList->count()) findingsList->setCurrentRow(keep);
    status_->clear();
}

bool AreaMapWindow::isLive(PointTable table) const {
    return (table == PointTable::BacnetRead && live_.bacnetRead) ||
           (table == PointTable::BacnetWrite && live_.bacnetWrite) ||
           (table == PointTable::SnmpRead && live_.snmpRead) ||
           (table == PointTable::SnmpWrite && live_.snmpWrite);
}

// A cell's rows: the first one the open dialog holds, else the first of all.
void AreaMapWindow::requestOneOf(const std::vector<int>& points) {
    // The view sends the points sorted, so the lowest index among the live ones is taken. With
    // points 4 and 9, where only 9 is in a live table, 9 is requested.
    for (const int p : points)
        if (isLive(model_.points()[static_cast<std::size_t>(p)].table)) return requestPoint(p);
    requestPoint(points.front());
}

void AreaMapWindow::requestPoint(int point) {
    // Turns away an index that does not fit the current model, such as -1.
    if (point < 0 || point >= static_cast<int>(model_.points().size())) return;
    const area::AreaPoint& p = model_.points()[static_cast<std::size_t>(point)];
    const bool live = isLive(p.table);
    // A row of the other table lives in its own dialog, which cannot open over this one.
    status_->setText(live ? QString()
                          : tableName(p.table) + QStringLiteral(", ") +
                                toQ(state_.text(TextId::MapRow)) + QString::number(p.row));
    if (live) emit rowRequested(p.table, p.row);
}

void AreaMapWindow::savePng() {
    const QString folder = state_.configurationActive()
                               ? toQ(utf8FromPath(state_.activeConfiguration.path()))
                               : QString();
    const QString file =
        prompter_.saveFileName(this, folder, QStringLiteral("PNG (*.png)"), QStringLiteral("png"));
    if (file.isEmpty()) return;
    // A screen ratio above 1 becomes the scale, so 1.5 stays 1.5, while a ratio of 1 gives 2.0.
    // The path is built from UTF-16, so on Windows a name does not pass through the narrow
    // encoding. No live values are handed over, so the saved picture shows the uses alone.
    const Outcome written =
        writeAreaMapPng(model_, state_.catalogue, std::filesystem::path(file.toStdU16String()),
                        devicePixelRatioF() > 1 ? devicePixelRatioF() : 2.0);
    if (!written.ok) prompter_.error(this, toQ(written.message));
}

} // namespace lintara
