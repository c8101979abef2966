/*
 * Maps an action's type string to the way its command runs, using substring tests in a fixed
 * order.
 */
#include "commands/actionkind.h"

ActionKind action_kind(const QString& type)
{
    if (type.contains(QLatin1String("powershell")))
        return ActionKind::PowerShell;
    if (type.contains(QLatin1String("cmd")))
        return ActionKind::Cmd;
    return ActionKind::Unknown;
}
