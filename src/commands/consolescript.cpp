#include "mainwindow/appinstaller.h"

#include "app/paths.h"
#include "app/prompts.h"
#include "app/translator.h"
#include "commands/consolescriptbytes.h"
#include "commands/declinedelevation.h"
#include "platform/platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryFile>

#include <optional>

namespace {

// Writes the script into a file of its own beside TEMP_SCRIPT_FILE_CMD
// ("tarnivo_run_<unique>.cmd"): the command processor reads a running script from its
// file as it goes, so a later run must never rewrite the file of a console that may still
// be running. A started script stays while its console may need it (see remove_old_scripts).
// Returns the file's path, or nothing with `error` set; a file that could not be written
// completely is removed.
std::optional<QString> write_script_file(const QByteArray& bytes, QString* error)
{
    const QFileInfo name(TEMP_SCRIPT_FILE_CMD);
    QTemporaryFile file(QDir(name.absolutePath())
                            .filePath(name.completeBaseName() + QStringLiteral("_XXXXXX.") + name.suffix()));
    file.setAutoRemove(false);
    if (!file.open()) {
        *error = file.errorString();
        return std::nullopt;
    }
    const QString path = file.fileName();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        file.close();
        QFile::remove(path);
        return std::nullopt;
    }
    file.close();
    return path;
}

// Every run leaves its script behind for its console. Those of earlier runs that are more
// than a day old are done with and go when a new one has been written; only files of the
// program's own name pattern are touched.
void remove_old_scripts()
{
    const QFileInfo name(TEMP_SCRIPT_FILE_CMD);
    const QString pattern = name.completeBaseName() + QStringLiteral("_??????.") + name.suffix();
    const QDateTime day_ago = QDateTime::currentDateTimeUtc().addDays(-1);
    const QDir folder(name.absolutePath());
    for (const QFileInfo& script : folder.entryInfoList({pattern}, QDir::Files)) {
        if (script.lastModified() < day_ago)
            QFile::remove(script.absoluteFilePath());
    }
}

} // namespace

void AppInstaller::execute_commands_new_terminal(const ScriptSteps& commands, const QString& title)
{
    _execute_cmd_script(commands, title);
}

void AppInstaller::_execute_cmd_script(const ScriptSteps& commands, const QString& title)
{
    if (output_console)
        output_console->setPlainText(QStringLiteral("--- ") + title + QStringLiteral(" ---\nCreating script..."));

    const auto report = [this](const QString& error) {
        prompts::critical(this, translator->get(QStringLiteral("unexpected_error_title")),
                          translator->get(QStringLiteral("script_execution_error_text"),
                                          {{QStringLiteral("error"), error}}));
    };
    QString error;
    const std::optional<QString> path = write_script_file(console_script_bytes(commands, title), &error);
    if (!path) {
        report(error);
        return;
    }
    remove_old_scripts();
    // A script the shell did not start is removed, as nothing would ever run it. A No at the
    // elevation prompt is the user's own choice and gets a line in the console, not an error box.
    const platform::ShellOutcome outcome =
        platform::shell_execute({QStringLiteral("runas"), QDir::toNativeSeparators(*path), QString()}, &error);
    if (outcome == platform::ShellOutcome::Started)
        return;
    QFile::remove(*path);
    if (outcome == platform::ShellOutcome::Cancelled)
        note_declined_elevation(output_console);
    else
        report(error);
}
