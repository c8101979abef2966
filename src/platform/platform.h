#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

// Qt-facing side of the platform layer. The rest of the program reaches Windows (or the
// Linux stand-in) only through these functions. Tests replace the shell and the error box
// with recorders.
namespace platform {

void set_app_user_model_id(const QString& app_id);

// The blocking error box of the start-up (no owner window, OK button, error icon).
void show_error_box(const QString& title, const QString& text);

bool process_is_running(qint64 pid);

// Absolute path of the program file; empty when unknown.
QString executable_path();

// "de_DE" or the like; empty when the system gives no name.
QString system_locale_name();

// Creates the folder and its missing parents so that only this user may enter the folder
// itself, or takes an existing one that is a real folder of this user and makes it private.
// False with `error` set when that name is taken by a file, a link or another user's folder.
bool make_private_folder(const QString& path, QString* error = nullptr);

struct ShellRequest {
    QString verb;       // "open" or "runas"
    QString file;       // program, document, script or address
    QString parameters; // empty for none
};

enum class ShellOutcome {
    Started,   // the shell started what was asked
    Cancelled, // the user said No to the elevation prompt: a choice, not a failure
    Failed,    // a missing file, no program for the address, anything else
};

// Hands the request to the shell. Unless it was started, `error` tells why; what the started
// program does is not reported.
ShellOutcome shell_execute(const ShellRequest& request, QString* error = nullptr);

// Opens a web address in the user's default browser (through the shell's "open").
bool open_in_browser(const QString& address, QString* error = nullptr);

struct HiddenCommandResult {
    bool started = false;
    int exit_code = -1;
    QByteArray output;
    QString error;
};

// Runs a command line through the command processor without a window and waits for it.
// Blocks: call it off the GUI thread.
HiddenCommandResult run_hidden_command(const QString& command_line);

// Runs the command on a thread of its own that does not keep the process alive. `done`
// runs later on the thread of `context` (normally the GUI thread), and only while `context`
// still exists; once `context` is destroyed the result is dropped.
void run_hidden_command_async(QObject* context, const QString& command_line,
                              std::function<void(const HiddenCommandResult&)> done);

// Test seams. An empty function restores the system's own behaviour.
using ShellHandler = std::function<ShellOutcome(const ShellRequest&, QString* error)>;
void set_shell_handler(ShellHandler handler);
using ErrorBoxHandler = std::function<void(const QString& title, const QString& text)>;
void set_error_box_handler(ErrorBoxHandler handler);

} // namespace platform
