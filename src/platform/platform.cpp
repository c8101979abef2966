/*
 * Qt-facing wrappers that turn QStrings into the native layer's std strings, call the matching
 * native function, and turn its results back into Qt types. Two file-local handlers, empty unless
 * set through the setters at the end, take the place of the native error box and shell call.
 */
#include "platform/platform.h"

#include "platform/native.h"

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

// Set by tests; empty: the real calls.
ShellHandler shell_handler;
ErrorBoxHandler error_box_handler;

} // namespace

void set_app_user_model_id(const QString& app_id)
{
    native::set_app_user_model_id(app_id.toStdWString());
}

void show_error_box(const QString& title, const QString& text)
{
    // A set handler receives the box instead of the system, and nothing is shown.
    if (error_box_handler) {
        error_box_handler(title, text);
        return;
    }
    native::show_error_box(title.toStdWString(), text.toStdWString());
}

bool process_is_running(qint64 pid)
{
    return native::process_is_running(pid);
}

QString executable_path()
{
    return QString::fromStdWString(native::executable_path());
}

QString system_locale_name()
{
    return QString::fromStdString(native::system_locale_name());
}

bool make_private_folder(const QString& path, QString* error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Only the parents are made with ordinary rights here; the folder itself is left to the native
    // call so it is created private.
    if (!QDir().mkpath(QFileInfo(absolute).absolutePath())) {
        if (error)
            *error = QStringLiteral("übergeordneter Ordner nicht anlegbar");
        return false;
    }
    std::wstring reason;
    if (native::make_private_folder(QDir::toNativeSeparators(absolute).toStdWString(), &reason))
        return true;
    if (error)
        *error = QString::fromStdWString(reason);
    return false;
}

ShellOutcome shell_execute(const ShellRequest& request, QString* error)
{
    if (shell_handler)
        return shell_handler(request, error);
    const native::ShellResult result = native::shell_execute(
        request.verb.toStdWString(), request.file.toStdWString(), request.parameters.toStdWString());
    // Cancelled is read only when ok is false; in both other outcomes the native error text is
    // passed on.
    if (result.ok)
        return ShellOutcome::Started;
    if (error)
        *error = QString::fromStdWString(result.error);
    return result.cancelled ? ShellOutcome::Cancelled : ShellOutcome::Failed;
}

bool open_in_browser(const QString& address, QString* error)
{
    // A declined elevation prompt returns false here, just as a failure does.
    return shell_execute(ShellRequest{QStringLiteral("open"), address, QString()}, error) == ShellOutcome::Started;
}

HiddenCommandResult run_hidden_command(const QString& command_line)
{
    const native::CommandResult result = native::run_hidden_command(command_line.toStdWString());
    HiddenCommandResult out;
    out.started = result.started;
    out.exit_code = result.exit_code;
    // The output stays raw bytes, while the error text is decoded as UTF-8.
    out.output = QByteArray::fromStdString(result.output);
    out.error = QString::fromStdString(result.error);
    return out;
}

void set_shell_handler(ShellHandler handler)
{
    shell_handler = std::move(handler);
}

void set_error_box_handler(ErrorBoxHandler handler)
{
    error_box_handler = std::move(handler);
}

} // namespace platform
