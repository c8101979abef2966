/*
 * Builds the whole console script as one list of lines and encodes it once.
 */
#include "commands/consolescriptbytes.h"

#include "commands/commandsafety.h"

#include <QStringList>

using commandsafety::shown_text;

QByteArray console_script_bytes(const ScriptSteps& steps, const QString& title)
{
    QStringList lines;
    // Three lines per step, plus the four fixed ones.
    lines.reserve(3 * steps.size() + 4);
    lines << QStringLiteral("@echo off") << QStringLiteral("title ") + shown_text(title);
    for (const ScriptStep& step : steps) {
        lines << QStringLiteral("echo.");
        lines << QStringLiteral("echo --- ") + shown_text(step.text) + QStringLiteral(" ---");
        lines << step.command;
    }
    lines << QString() << QStringLiteral("pause");

    // The final line feed gives the last line its CR LF like every other line.
    QString text = lines.join(u'\n') + u'\n';
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text.toUtf8();
}
