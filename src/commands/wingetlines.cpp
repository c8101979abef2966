/*
 * Builds the winget install and uninstall lines, passing the id and the extra arguments through
 * keep_percent_literal.
 */
#include "commands/wingetlines.h"

#include "commands/commandsafety.h"

using commandsafety::keep_percent_literal;

QString winget_install_line(const QString& id, const QString& extra_args)
{
    // No trimming: without extra arguments two blanks stand before the first flag.
    return QStringLiteral("winget install -e --id \"") + keep_percent_literal(id) + QStringLiteral("\" ")
        + keep_percent_literal(extra_args)
        + QStringLiteral(" --accept-package-agreements --accept-source-agreements");
}

QString winget_uninstall_line(const QString& id)
{
    // Unlike the install line, this one has no -e and accepts only the source agreements.
    return QStringLiteral("winget uninstall --id \"") + keep_percent_literal(id)
        + QStringLiteral("\" --accept-source-agreements");
}
