#pragma once

#include <QList>
#include <QString>

// One step of a console script: the heading that the console prints, then one line for the
// command processor.
struct ScriptStep {
    QString text;
    QString command;
};

using ScriptSteps = QList<ScriptStep>;
