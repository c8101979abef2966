#include "httpstub.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

HttpStub::Reply HttpStub::Reply::ok(const QByteArray& body, const QByteArray& content_type)
{
    Reply reply;
    reply.body = body;
    // The status keeps its default; only the body and content type are set.
    reply.content_type = content_type;
    return reply;
}

HttpStub::Reply HttpStub::Reply::status_only(int status, const QByteArray& body)
{
    Reply reply;
    reply.status = status;
    reply.content_type = QByteArrayLiteral("text/plain");
    reply.body = body;
    return reply;
}

HttpStub::Reply HttpStub::Reply::not_found()
{
    return status_only(404, QByteArrayLiteral("404: Not Found"));
}

HttpStub::Reply HttpStub::Reply::redirect(const QByteArray& location, int status)
{
    // A redirect carries an empty body and the status the caller passes, with the target in a
    // Location header.
    Reply reply = status_only(status);
    reply.headers.append({QByteArrayLiteral("Location"), location});
    return reply;
}

HttpStub::Reply HttpStub::Reply::stall()
{
    Reply reply;
    // A stalled reply has no body; the socket is only remembered until answer_stalled sends a real
    // reply.
    reply.kind = Kind::Stall;
    return reply;
}

HttpStub::Reply HttpStub::Reply::garbage()
{
    Reply reply;
    reply.kind = Kind::Garbage;
    static const char bytes[] = "\x00\xff\x13garbage\r\n\r\n\x7f no status line";
    // The length is given explicitly, so the leading zero byte stays in the body. The minus one
    // drops only the literal's terminating null.
    reply.body = QByteArray(bytes, sizeof bytes - 1);
    return reply;
}

HttpStub::Reply HttpStub::Reply::trickle(const QByteArray& body, int interval_ms, const QByteArray& content_type)
{
    Reply reply = ok(body, content_type);
    reply.kind = Kind::Trickle;
    // The body and content type come from ok; the timer in answer sends the body one byte per
    // interval.
    reply.interval_ms = interval_ms;
    return reply;
}

QList<QByteArray> HttpStub::Request::header_values(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& [key, value] : headers) {
        // Names are compared without case, and every value of a repeated header is returned in
        // arrival order.
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

HttpStub::HttpStub(QObject* parent) : QObject(parent), server_(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port. Failing to listen ends the test program.
    if (!server_->listen(QHostAddress::LocalHost, 0))
        qFatal("HttpStub: cannot listen on 127.0.0.1: %s", qPrintable(server_->errorString()));
    connect(server_, &QTcpServer::newConnection, this, &HttpStub::accept_connections);
}

HttpStub::~HttpStub() = default;

QString HttpStub::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_->serverPort()).arg(path);
}

void HttpStub::route(const QByteArray& path, const Reply& reply)
{
    // A second route for the same path replaces the first.
    routes_.insert(path, reply);
}

void HttpStub::answer_stalled(const Reply& reply)
{
    // The held list is emptied before answering, so a socket stalled again by this reply lands in
    // the new list. Sockets no longer in buffers_ have closed or been reset and are skipped.
    const QList<QTcpSocket*> sockets = std::exchange(stalled_, {});
    for (QTcpSocket* socket : sockets) {
        if (buffers_.contains(socket))
            answer(socket, reply);
    }
}

void HttpStub::reset()
{
    routes_.clear();
    requests.clear();
    stalled_.clear();
    const QList<QTcpSocket*> sockets = buffers_.keys();
    buffers_.clear();
    for (QTcpSocket* socket : sockets) {
        // Disconnecting from this first keeps the disconnected handler from running during abort
        // and touching the maps.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

QStringList HttpStub::request_paths() const
{
    QStringList paths;
    for (const Request& request : requests)
        paths.append(QString::fromLatin1(request.path));
    return paths;
}

int HttpStub::open_connections() const
{
    // Counts the connections still tracked in buffers_.
    return int(buffers_.size());
}

void HttpStub::accept_connections()
{
    // Takes every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        buffers_.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read_requests(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            stalled_.removeAll(socket);
            // deleteLater, because the socket is still emitting the signal that runs this handler.
            socket->deleteLater();
        });
    }
}

void HttpStub::read_requests(QTcpSocket* socket)
{
    // Data arriving on a socket dropped by reset is ignored.
    if (!buffers_.contains(socket))
        return;
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    // Until the blank line arrives, the partial header stays in the buffer for the next readyRead.
    if (end < 0)
        return;
    // Splitting on '\n' leaves a '\r' at each line's end; trimmed removes it below.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.remove(0, end + 4); // GET requests carry no body; one request per connection

    Request request;
    // "GET /x?a=1 HTTP/1.1" gives method "GET" and path "/x?a=1". The query stays in the path, so
    // routes must match it exactly.
    const QList<QByteArray> request_line = lines.first().trimmed().split(' ');
    request.method = request_line.value(0);
    request.path = request_line.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines with no colon or with an empty header name.
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    requests.append(request);
    answer(socket, routes_.value(request.path, Reply::not_found()));
    // The signal comes after the reply was written or held, so a slot sees the request already
    // recorded.
    Q_EMIT request_received(request.path);
}

void HttpStub::answer(QTcpSocket* socket, const Reply& reply)
{
    switch (reply.kind) {
    case Reply::Kind::Stall:
        stalled_.append(socket);
        return;
    // Garbage skips the status line and headers entirely: the raw bytes are written and the
    // connection is closed.
    case Reply::Kind::Garbage:
        socket->write(reply.body);
        socket->disconnectFromHost();
        return;
    case Reply::Kind::Answer:
    case Reply::Kind::Trickle:
        break;
    }
    // The reason phrase is always "Stub", whatever the status.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Stub\r\n";
    head += "Content-Type: " + reply.content_type + "\r\n";
    // Content-Length is the full body size even when trickling, so a client waits for every byte.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (reply.kind == Reply::Kind::Trickle) {
        socket->write(head + "\r\n");
        // Parented to the socket, the timer is destroyed with it.
        auto* timer = new QTimer(socket);
        // With the socket as context, the lambda stops once the socket is gone. Each tick sends
        // one byte; after the last one the timer stops and the connection closes. A 3-byte body at
        // 50 ms finishes after about 150 ms, and an empty body closes on the first tick.
        connect(timer, &QTimer::timeout, socket, [socket, timer, body = reply.body, sent = qsizetype(0)]() mutable {
            if (sent < body.size())
                socket->write(body.mid(sent++, 1));
            if (sent == body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(reply.interval_ms);
        return;
    }
    socket->write(head + "\r\n" + reply.body);
    // Connection: close is sent with every reply, and the server closes the socket after writing,
    // so each connection serves one request.
    socket->disconnectFromHost();
}
