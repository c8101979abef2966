/*
 * Keeps one copy of the program running per user. A lock file in a per-user folder decides which
 * process runs, and a named local server lets a later start ask the running copy to bring its
 * window forward. The start-up first calls acquire_single_instance. When that fails,
 * notify_existing_instance connects to the server, and only if nobody answers does
 * show_already_running_message appear. The process that wins the lock later calls
 * start_activation_server with its main window. From then on, each incoming connection runs
 * handle_connection and activate_existing_window. APP_INSTANCE_LOCK is the state these functions
 * share.
 */
#include "app/singleinstance.h"

#include "app/paths.h"
#include "app/prompts.h"
#include "platform/platform.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMainWindow>

#include <iostream>
#include <stdexcept>

// Set in acquire_single_instance and not deleted in this file; take_over_stale_lock dereferences
// it, so that function must run only after the lock object exists.
QLockFile* APP_INSTANCE_LOCK = nullptr;

namespace {

// QLockFile treats a lock file older than 30000 ms as stale, which lets removeStaleLockFile delete
// it.
constexpr int kStaleLockMs = 30000;
constexpr int kLockAttemptMs = 100;
// The client waits up to 800 ms to connect and again up to 800 ms for the write, so a later start
// waits at most about 1.6 s.
constexpr int kClientWaitMs = 800;
// The server waits at most 400 ms for a message, but it activates the window whether or not one
// arrived.
constexpr int kServerReadMs = 400;

QString lock_folder()
{
    // When APPDATA is unset or empty, the lock folder goes under the home folder instead.
    QString root = qEnvironmentVariable("APPDATA");
    if (root.isEmpty())
        root = QDir::homePath();
    return join_path(QDir::toNativeSeparators(root), QStringLiteral("Tarnivo"));
}

bool take_over_stale_lock()
{
    // This deletes the file only when QLockFile judges it stale; otherwise the following tryLock
    // fails again.
    APP_INSTANCE_LOCK->removeStaleLockFile();
    return APP_INSTANCE_LOCK->tryLock(kLockAttemptMs);
}

void handle_connection(QLocalServer* server, QMainWindow* window)
{
    QLocalSocket* socket = server->nextPendingConnection();
    if (!socket)
        return;
    socket->waitForReadyRead(kServerReadMs);
    socket->readAll(); // any message, also none, brings the window forward
    activate_existing_window(window);
    socket->disconnectFromServer();
    socket->deleteLater();
}

} // namespace

bool acquire_single_instance()
{
    const QString folder = lock_folder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Der Ordner für die Sperrdatei kann nicht angelegt werden: " + folder.toStdString());
    // The lock file is app.lock inside the lock folder.
    APP_INSTANCE_LOCK = new QLockFile(join_path(folder, QStringLiteral("app.lock")));
    APP_INSTANCE_LOCK->setStaleLockTime(kStaleLockMs);
    if (APP_INSTANCE_LOCK->tryLock(kLockAttemptMs))
        return true;
    try {
        qint64 pid = 0;
        QString host;
        QString application;
        // When the owner cannot be read, pid 0 marks it as unknown, and the lock is then treated
        // as left behind.
        if (!APP_INSTANCE_LOCK->getLockInfo(&pid, &host, &application))
            pid = 0;
        // A live owner means another copy runs; returning false makes the caller notify it
        // instead.
        if (pid != 0 && _pid_is_running(pid))
            return false;
        return take_over_stale_lock();
    } catch (...) {
        try {
            return take_over_stale_lock();
        } catch (...) {
            return false;
        }
    }
}

bool _pid_is_running(qint64 pid)
{
    return platform::process_is_running(pid);
}

bool notify_existing_instance()
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromLatin1(APP_ACTIVATION_SERVER_NAME));
    if (!socket.waitForConnected(kClientWaitMs))
        return false;
    socket.write("activate");
    socket.flush();
    socket.waitForBytesWritten(kClientWaitMs);
    socket.disconnectFromServer();
    // True once connected, even if waitForBytesWritten timed out.
    return true;
}

void show_already_running_message()
{
    prompts::information(nullptr, QStringLiteral("Bereits gestartet"), QStringLiteral("Tarnivo ist bereits geöffnet."));
}

QLocalServer* start_activation_server(QMainWindow* window)
{
    const QString name = QString::fromLatin1(APP_ACTIVATION_SERVER_NAME);
    // Removes a leftover server of the same name that would make listen fail, such as one left by
    // a process that ended abruptly.
    QLocalServer::removeServer(name);
    // The window is the parent, so the server is deleted along with it.
    auto* server = new QLocalServer(window);
    // Only processes of the same user may ask this window to come forward.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // With the window as context object, the connection ends when the window is destroyed.
    QObject::connect(server, &QLocalServer::newConnection, window,
                     [server, window] { handle_connection(server, window); });
    // A failure is only logged. Later starts then fail to connect and show the already-running
    // message.
    if (!server->listen(name))
        std::cerr << "Aktivierungs-Server konnte nicht starten: " << server->errorString().toStdString() << std::endl;
    return server;
}

void activate_existing_window(QMainWindow* window)
{
    const Qt::WindowStates state = window->windowState();
    // The minimized flag is cleared first so that showMaximized brings the window up again.
    if (state & Qt::WindowMinimized)
        window->setWindowState(state & ~Qt::WindowMinimized);
    window->showMaximized();
    window->raise();
    window->activateWindow();
}
