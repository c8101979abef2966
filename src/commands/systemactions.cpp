/*
 * Runs the catalogue's system actions and opens settings pages and the Store's updates page
 * through platform::shell_execute. A PowerShell action runs in an elevated window of its own. A
 * Cmd action goes to _execute_cmd_script as a single step, and any other type is reported as
 * unknown. A declined elevation is noted in the output console, and a failed start is shown in a
 * message box.
 */
#include "mainwindow/appinstaller.h"

#include "app/prompts.h"
#include "app/translator.h"
#include "commands/actionkind.h"
#include "commands/declinedelevation.h"
#include "commands/powershellcommand.h"
#include "platform/platform.h"

#include <QPlainTextEdit>

void AppInstaller::execute_system_action(const JsonRef& action)
{
    // The action's own command is the job: it runs as the catalogue writes it.
    if (!action || !action->is_object())
        return;
    QString title, command, command_type;
    // A record that lacks any one of the three keys is dropped without a message.
    try {
        title = action->required_text("text");
        command = action->required_text("command");
        command_type = action->required_text("type");
    } catch (const MissingKeyError&) {
        return;
    }

    const ActionKind kind = action_kind(command_type);
    if (kind == ActionKind::PowerShell) {
        if (output_console)
            output_console->setPlainText(QStringLiteral("--- ") + title + QStringLiteral(" ---\nStarte Aktion..."));
        QString error;
        const platform::ShellOutcome outcome = platform::shell_execute(
            {QStringLiteral("runas"), QStringLiteral("powershell.exe"), powershell_parameters(command)}, &error);
        // A cancelled start means the elevation was declined, which is not an error; only Failed
        // brings up the error box.
        if (outcome == platform::ShellOutcome::Cancelled) {
            note_declined_elevation(output_console);
        } else if (outcome == platform::ShellOutcome::Failed) {
            prompts::critical(this, translator->get(QStringLiteral("unexpected_error_title")),
                              translator->get(QStringLiteral("script_execution_error_text"),
                                              {{QStringLiteral("error"), error}}));
        }
        return;
    }
    if (kind == ActionKind::Cmd) {
        // The action's title serves both as the heading of its one step and as the title of the
        // script.
        _execute_cmd_script({{title, command}}, title);
        return;
    }
    prompts::critical(this, translator->get(QStringLiteral("unexpected_error_title")),
                      QStringLiteral("Unbekannter Aktionstyp: ") + command_type);
}

void AppInstaller::_open_ms_settings(const QString& uri)
{
    // For "ms-settings:display" the page is "display"; lastIndexOf gives -1 when there is no
    // colon, and mid(0) then returns the whole URI.
    const QString page = uri.mid(uri.lastIndexOf(u':') + 1); // the whole URI without a colon
    if (output_console)
        output_console->setPlainText(QStringLiteral("Öffne Systemeinstellungen -> ") + page + QStringLiteral("..."));
    QString error;
    // Only Started counts as success, so a cancelled open is reported the same way as a failed
    // one.
    if (platform::shell_execute({QStringLiteral("open"), uri, QString()}, &error) == platform::ShellOutcome::Started)
        return;
    prompts::critical(this, translator->get(QStringLiteral("unexpected_error_title")),
                      QStringLiteral("Die Einstellungen konnten nicht geöffnet werden:\n") + error);
    if (output_console)
        output_console->setPlainText(QStringLiteral("Fehler beim Öffnen der Einstellungen: ") + error);
}

void AppInstaller::open_store_updates()
{
    QString error;
    if (platform::shell_execute({QStringLiteral("open"), QStringLiteral("ms-windows-store://downloadsandupdates"),
                                 QString()},
                                &error)
        != platform::ShellOutcome::Started) {
        prompts::warning(this, QStringLiteral("Store"), QStringLiteral("Could not open the Store updates page:\n") + error);
    }
}
