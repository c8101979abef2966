#include "mainwindow/appinstaller.h"

#include "platform/platform.h"

#include <QPlainTextEdit>
#include <QStringDecoder>

namespace {

// The console line for the answer of "winget --version": the version only when the tool
// ended with exit code 0 and printed valid UTF-8, the warning for everything else.
QString winget_version_line(const platform::HiddenCommandResult& result)
{
    const QString warning = QStringLiteral("WARNUNG: Winget konnte nicht gefunden werden!");
    if (!result.started || result.exit_code != 0)
        return warning;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString output = decoder.decode(result.output);
    if (decoder.hasError())
        return warning;
    return QStringLiteral("System Check: Winget Version ") + output.trimmed() + QStringLiteral(" gefunden.");
}

} // namespace

void AppInstaller::check_winget_version()
{
    // The command runs on a thread of its own that does not keep the process alive; the line
    // arrives later on the GUI thread, and not at all once this window is gone.
    platform::run_hidden_command_async(this, QStringLiteral("winget --version"),
                                       [this](const platform::HiddenCommandResult& result) {
                                           if (output_console)
                                               output_console->appendPlainText(winget_version_line(result));
                                       });
}
