#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <exception>
#include <memory>

class QNetworkAccessManager;
class QUrl;

// Thrown out of a request when the job has been told to stop.
struct JobStopped : std::exception {
    const char* what() const noexcept override { return "stopped"; }
};

// GET requests for a background job, one at a time: each runs a local event loop on the
// calling thread, which must be the thread that created this object. Redirects are followed
// (never from https to http).
class BlockingHttp {
public:
    struct Limits {
        int idle_timeout_ms = 0; // the wait for the connection and every wait for data
        int deadline_ms = 0;     // the whole transfer, redirects included: a server that
                                 // trickles its answer still ends here
        qint64 max_bytes = 0;    // a longer body fails the request
    };

    struct Result {
        bool answered = false; // a status line and the whole body arrived
        int status = 0;
        QByteArray body;
        QString error;         // why the request failed, when it did
        bool too_large = false;
        bool rate_limited = false; // 429, or 403 with no requests left or a time to wait

        // Whether the failure says nothing about what was asked for: no answer (in time), a
        // server error or a rate limit. The same request may well succeed later.
        bool unreachable() const { return (!answered && !too_large) || status >= 500 || rate_limited; }
    };

    explicit BlockingHttp(std::shared_ptr<const std::atomic<bool>> stop_requested);
    ~BlockingHttp();

    // An empty `user_agent` sends no header of our own. Throws JobStopped once the stop flag
    // is raised.
    Result get(const QUrl& url, const Limits& limits, const QByteArray& user_agent = QByteArray());

    void throw_if_stopped() const;

private:
    std::shared_ptr<const std::atomic<bool>> stop_requested_;
    std::unique_ptr<QNetworkAccessManager> network_;
};
