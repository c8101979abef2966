#pragma once

#include <QString>

// The winget command lines of an install and an uninstall. They take what the catalogue
// holds; the id and the extra arguments must have passed the checks of commandsafety.h.
// Percent signs are doubled so that the command processor hands them on as written.

// winget install -e --id "<id>" <extra args> --accept-package-agreements --accept-source-agreements
QString winget_install_line(const QString& id, const QString& extra_args);

// winget uninstall --id "<id>" --accept-source-agreements
QString winget_uninstall_line(const QString& id);
