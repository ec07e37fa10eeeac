#pragma once

#include "core/language/TextId.h"
#include "platform/HttpGet.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QTimer;

namespace lintara {

struct AppState;
class IUrlOpener;

// Asks the maker's web server whether a newer version of the tool is published: on a timer in
// the main window, whose link label shows the answer, and on demand from the Options dialog.
// Only one question is on the way at a time; whoever asks meanwhile shares its answer.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstIntervalMs = 60 * 1000;
    static constexpr int kRepeatIntervalMs = 2 * 60 * 60 * 1000;

    // `link` is the main window's label for the answer; the server is the maker's.
    UpdateCheck(const AppState& state, QLabel& link, IUrlOpener& urls, QObject* parent = nullptr);

    // Sends the question elsewhere (tests use a local server); ignored while one is on the way.
    void setServer(const HttpServer& server);
    void setRequestTimeout(int milliseconds);

    QTimer* timer() const { return timer_; }
    bool asking() const { return http_->busy(); }

    // Runs the timer exactly while both internet switches allow it. A running countdown is
    // left alone; a stopped timer starts again with its current interval.
    void applySettings();

    // Sends the question unless one is on the way; `done` gets whether a newer version exists.
    void ask(std::function<void(bool newer)> done);

    // The Options dialog's button asks, and `result` shows the answer until the dialog closes.
    void attachManualCheck(QAbstractButton& button, QLabel& result);

public slots:
    // The timer's check: the link shows or hides by the answer; then every two hours.
    void onTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answered(const QByteArray& body);
    void askByButton();
    QString linkText(TextId entry) const;
    void connectLink(QLabel& label);

    const AppState& state_;
    QLabel& link_;
    IUrlOpener& urls_;
    QTimer* timer_ = nullptr;
    HttpGet* http_ = nullptr;
    int requestTimeoutMs_ = HttpGet::kDefaultTimeoutMs;
    std::vector<std::function<void(bool)>> waiting_;
    // The timer's check is on the way (a manual one does not arm the timer when it ends).
    bool timerAsking_ = false;

    QPointer<QLabel> manualResult_;
    // Counts the closings of the Options dialog; an answer asked for before one is dropped.
    int manualShowing_ = 0;
};

} // namespace lintara
