/*
 * Asks a web server for the current version, by timer or by a button, and shows a download link if
 * it is newer. Both ways go through ask(), which queues a callback and starts a request only when
 * none is running, so one answer serves everyone waiting. The timer's result goes to the label
 * given at construction, the button's to the one from attachManualCheck().
 */
#include "ui/shell/UpdateCheck.h"

#include "platform/UrlOpener.h"
#include "core/shell/AppState.h"
#include "core/product/ProductTypes.h"
#include "ui/widgets/Style.h"
#include "core/update/VersionCheck.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace lintara {

namespace {

const HttpGet::Headers& requestHeaders() {
    static const HttpGet::Headers headers{
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
    };
    return headers;
}

HttpServer makerServer() { return {toQ(std::string(maker::kWebHost)), 80}; }

} // namespace

UpdateCheck::UpdateCheck(const AppState& state, QLabel& link, IUrlOpener& urls, QObject* parent)
    : QObject(parent), state_(state), link_(link), urls_(urls), timer_(new QTimer(this)) {
    timer_->setInterval(kFirstIntervalMs);
    connect(timer_, &QTimer::timeout, this, &UpdateCheck::onTimer);
    setServer(makerServer());
    connectLink(link_);
}

void UpdateCheck::setServer(const HttpServer& server) {
    // While a request is on its way the call is ignored, so its answer still arrives. Otherwise
    // the client is replaced, and timeout and connection must be set anew.
    if (http_ && http_->busy()) return;
    delete http_;
    http_ = new HttpGet(server, this);
    http_->setTimeout(requestTimeoutMs_);
    connect(http_, &HttpGet::finished, this, &UpdateCheck::answered);
}

void UpdateCheck::setRequestTimeout(int milliseconds) {
    requestTimeoutMs_ = milliseconds;
    http_->setTimeout(milliseconds);
}

void UpdateCheck::applySettings() {
    if (!state_.settings.updateTimerEnabled())
        timer_->stop();
    else if (!timer_->isActive() && !timerAsking_)
        timer_->start(); // the timer's own check on the way arms it when it ends
}

void UpdateCheck::ask(std::function<void(bool)> done) {
    waiting_.push_back(std::move(done));
    if (http_->busy()) return;
    const std::string target = versionQueryTarget(*state_.product);
    // A request that could not start is answered with an empty body, so the queued callbacks still
    // run.
    if (!http_->get(QByteArray::fromStdString(target), requestHeaders())) answered({});
}

void UpdateCheck::answered(const QByteArray& body) {
    const bool newer = isNewerVersion(body.toStdString(), state_.product->versionChecked);
    std::vector<std::function<void(bool)>> waiting;
    // Emptied before the calls: a callback that asks again then adds to waiting_, not to the list
    // being walked.
    waiting.swap(waiting_);
    for (const auto& done : waiting) done(newer);
}

void UpdateCheck::onTimer() {
    // Stopped until the answer is in, so a slow server is not asked twice; the repeat interval
    // applies from then on.
    timer_->stop();
    timerAsking_ = true;
    ask([this](bool newer) {
        timerAsking_ = false;
        if (newer) {
            link_.setText(linkText(TextId::NewVersionAvailable));
            link_.show();
        } else {
            link_.hide();
        }
        timer_->setInterval(kRepeatIntervalMs);
        // The switches may have been turned off while the question was on the way.
        if (state_.settings.updateTimerEnabled()) timer_->start();
    });
}

void UpdateCheck::attachManualCheck(QAbstractButton& button, QLabel& result) {
    manualResult_ = &result;
    connectLink(result);
    connect(&button, &QAbstractButton::clicked, this, &UpdateCheck::askByButton);
}

void UpdateCheck::askByButton() {
    if (!manualResult_) return;
    QLabel& result = *manualResult_;
    // Watched from the first click on: only then does the label surely sit in its dialog.
    result.window()->installEventFilter(this);
    result.setTextFormat(Qt::PlainText);
    setLabelText(&result, toQ(state_.text(TextId::CheckingForUpdate)));
    result.show();
    // The count at the click. If it is 2 and the dialog is hidden before the answer, it becomes 3
    // and the answer is dropped instead of appearing in a later showing.
    const int showing = manualShowing_;
    ask([this, showing](bool newer) {
        if (!manualResult_ || showing != manualShowing_) return;
        if (newer) {
            manualResult_->setTextFormat(Qt::RichText);
            setLabelText(manualResult_, linkText(TextId::OptionsNewVersionAvailable));
        } else {
            manualResult_->setTextFormat(Qt::PlainText);
            setLabelText(manualResult_, toQ(state_.text(TextId::NoUpdateAvailable)));
        }
        manualResult_->show();
    });
}

bool UpdateCheck::eventFilter(QObject* watched, QEvent* event) {
    // Each click installs the filter again, but Qt keeps it once per object, so one hide counts
    // once.
    if (event->type() == QEvent::Hide && manualResult_ && watched == manualResult_->window())
        ++manualShowing_;
    return QObject::eventFilter(watched, event);
}

QString UpdateCheck::linkText(TextId entry) const {
    const QString target = toQ(downloadPageUrl(*state_.product)).toHtmlEscaped();
    // Both texts are filled in by one arg() call, so a percent sign in the address is not taken
    // for a placeholder.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(target, toQ(state_.text(entry)).toHtmlEscaped());
}

void UpdateCheck::connectLink(QLabel& label) {
    label.setTextFormat(Qt::RichText);
    // Keeps Qt from opening the link itself; linkActivated is emitted instead and goes to urls_.
    label.setOpenExternalLinks(false);
    label.setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(&label, &QLabel::linkActivated, this,
            [this](const QString& target) { urls_.open(target.toStdString()); });
}

} // namespace lintara
