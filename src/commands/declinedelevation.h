#pragma once

#include <QPlainTextEdit>
#include <QString>

// A No at the elevation prompt is the user's own choice, not a failure: the output console
// says that nothing was started, and no error box follows.
inline void note_declined_elevation(QPlainTextEdit* console)
{
    if (console)
        console->appendPlainText(QStringLiteral("Cancelled: administrator rights were declined, nothing was started."));
}
