/*
 * Runs one GET at a time by spinning a local QEventLoop until the reply finishes, while three
 * watchers may abort it: a size check on each download progress, a timer polling the shared stop
 * flag every STOP_POLL_INTERVAL_MS, and a single-shot deadline. The flags they set are read after
 * the loop in a fixed order (stopped, too large, too slow, then network errors) to fill the
 * Result.
 */
#include "icons/blockinghttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int STOP_POLL_INTERVAL_MS = 50;

// Errors that come with an HTTP answer (4xx, 5xx) still leave a complete answer behind.
bool is_http_status_error(QNetworkReply::NetworkError error)
{
    // Qt numbers content errors such as a 404 from 201 and server errors from 401. Protocol errors
    // in the 300s are left out, so they never count as answered.
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

} // namespace

BlockingHttp::BlockingHttp(std::shared_ptr<const std::atomic<bool>> stop_requested)
    : stop_requested_(std::move(stop_requested)), network_(std::make_unique<QNetworkAccessManager>())
{
}

BlockingHttp::~BlockingHttp() = default;

void BlockingHttp::throw_if_stopped() const
{
    if (stop_requested_ && stop_requested_->load())
        throw JobStopped();
}

BlockingHttp::Result BlockingHttp::get(const QUrl& url, const Limits& limits, const QByteArray& user_agent)
{
    throw_if_stopped();
    const qint64 max_bytes = limits.max_bytes;
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.idle_timeout_ms);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!user_agent.isEmpty())
        request.setRawHeader("User-Agent", user_agent);

    // The reply is deleted at every return, and the connections below use it as their context, so
    // they end with it.
    std::unique_ptr<QNetworkReply> reply(network_->get(request));
    bool too_large = false;
    bool too_slow = false;
    bool stopped = false;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&too_large, max_bytes, r = reply.get()](qint64 received, qint64 total) {
                         // total is -1 when no length is announced, so then only the bytes
                         // received count. An announced length over the cap aborts before the body
                         // arrives.
                         if (received > max_bytes || total > max_bytes) {
                             too_large = true;
                             r->abort();
                         }
                     });
    QTimer poll;
    poll.setInterval(STOP_POLL_INTERVAL_MS);
    QObject::connect(&poll, &QTimer::timeout, reply.get(), [this, &stopped, r = reply.get()] {
        if (stop_requested_ && stop_requested_->load()) {
            stopped = true;
            r->abort();
        }
    });
    poll.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&too_slow, r = reply.get()] {
        too_slow = true;
        r->abort();
    });
    deadline.start(limits.deadline_ms);
    // A reply that has already finished will not signal again, so the loop is skipped.
    if (!reply->isFinished())
        loop.exec();
    poll.stop();
    deadline.stop();

    // Checked before the other flags, so a stopped job throws instead of returning the aborted
    // reply's result.
    if (stopped)
        throw JobStopped();
    Result result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The listing interface says "no more for now" with 429, or with 403 and either an
    // allowance of zero requests left or a time to wait.
    result.rate_limited = result.status == 429
        || (result.status == 403
            && (reply->rawHeader("X-RateLimit-Remaining").trimmed() == "0" || reply->hasRawHeader("Retry-After")));
    result.too_large = too_large;
    if (too_large) {
        result.error = QStringLiteral("Antwort größer als %1 Bytes").arg(max_bytes);
        return result;
    }
    if (too_slow) {
        result.error = QStringLiteral("Antwort nicht binnen %1 ms vollständig").arg(limits.deadline_ms);
        return result;
    }
    const QNetworkReply::NetworkError error = reply->error();
    // An aborted or failed connection has no status. A content or server error with a status still
    // counts as answered, so its body is read.
    result.answered = result.status > 0 && (error == QNetworkReply::NoError || is_http_status_error(error));
    if (!result.answered) {
        result.error = reply->errorString();
        return result;
    }
    result.body = reply->readAll();
    return result;
}
