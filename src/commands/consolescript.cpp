#include "mainwindow/appinstaller.h"

void AppInstaller::execute_commands_new_terminal(const ScriptSteps& commands, const QString& title) { _execute_cmd_script(commands, title); }
void AppInstaller::_execute_cmd_script(const ScriptSteps&, const QString&) {}
