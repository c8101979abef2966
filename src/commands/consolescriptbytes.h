#pragma once

#include "commands/scriptstep.h"

#include <QByteArray>
#include <QString>

// The console script of a run, byte for byte: UTF-8 without byte-order mark, CR LF after
// every line. "@echo off", "title <title>", then per step "echo.", "echo --- <text> ---" and
// the step's command, then an empty line and "pause". Title and headings are written with
// commandsafety::shown_text; a command is written as it stands (a line feed in it becomes
// CR LF, a lone carriage return stays).
QByteArray console_script_bytes(const ScriptSteps& steps, const QString& title);
