#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 inside the test process. It answers GET requests by
// path (the request target as sent, percent-encoding included) from a table of replies,
// 404 for any other path, and records every request with its headers. It runs on the
// thread that created it, so the test must let the event loop run (QTRY_*, QSignalSpy::wait).
class HttpStub : public QObject {
    Q_OBJECT

public:
    struct Reply {
        enum class Kind {
            Answer,  // status line, headers, body; then the connection is closed
            Stall,   // reads the request and never answers
            Garbage, // bytes that are no HTTP answer, then the connection is closed
            Trickle, // status line and headers at once, then the body one byte at a time
        };
        Kind kind = Kind::Answer;
        int status = 200;
        QByteArray content_type = QByteArrayLiteral("application/octet-stream");
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // further headers, e.g. Location
        int interval_ms = 0;                          // Trickle: the pause before each byte

        static Reply ok(const QByteArray& body, const QByteArray& content_type = QByteArrayLiteral("application/octet-stream"));
        static Reply status_only(int status, const QByteArray& body = QByteArray());
        static Reply not_found();
        static Reply redirect(const QByteArray& location, int status = 302);
        static Reply stall();
        static Reply garbage();
        // A server that keeps every wait for data short and still takes body.size() *
        // interval_ms for the whole answer.
        static Reply trickle(const QByteArray& body, int interval_ms,
                             const QByteArray& content_type = QByteArrayLiteral("application/octet-stream"));
    };

    struct Request {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers; // in the order sent, names as sent
        // The values of every header with that name (names compared without case).
        QList<QByteArray> header_values(const QByteArray& name) const;
    };

    explicit HttpStub(QObject* parent = nullptr); // listens at once; fails the process if it cannot
    ~HttpStub() override;

    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path = QString()) const;

    void route(const QByteArray& path, const Reply& reply);
    // Answers every request that is stalled so far with `reply`.
    void answer_stalled(const Reply& reply);
    // Forgets every route and every recorded request, and drops open connections.
    void reset();

    QList<Request> requests;
    QStringList request_paths() const;
    int open_connections() const; // connections that the clients have not closed yet

Q_SIGNALS:
    void request_received(const QByteArray& path);

private:
    void accept_connections();
    void read_requests(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Reply& reply);

    QTcpServer* server_;
    QHash<QByteArray, Reply> routes_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QList<QTcpSocket*> stalled_;
};
