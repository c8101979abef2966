#pragma once

#include <QtGlobal>

class QLocalServer;
class QLockFile;
class QMainWindow;

// The single-instance lock ("<APPDATA or home>/Tarnivo/app.lock"); null until taken.
extern QLockFile* APP_INSTANCE_LOCK;

// True when this process now holds the lock (until it ends). A lock left by a process that
// no longer runs is taken over.
bool acquire_single_instance();

bool _pid_is_running(qint64 pid);

// Asks the running instance to bring its window to the front; false when none answered.
bool notify_existing_instance();

// Tells the user that Tarnivo already runs (when the running instance does not answer).
void show_already_running_message();

// Listens for activation requests of later starts; returns the server (parent `window`)
// also when it could not listen.
QLocalServer* start_activation_server(QMainWindow* window);

// Un-minimizes, maximizes, raises and activates the window.
void activate_existing_window(QMainWindow* window);
