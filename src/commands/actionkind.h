#pragma once

#include <QString>

// How a system action's command is run, read from its `type`. The test is by substring and
// case-sensitive: "powershell" wins over "cmd" when a type holds both, and anything else
// (PowerShell written with capitals, an empty type) is not recognised.
enum class ActionKind {
    PowerShell, // an elevated PowerShell window of its own
    Cmd,        // one step of a console script
    Unknown,    // nothing can run it
};

ActionKind action_kind(const QString& type);
