#pragma once

#include "catalogue/jsonvalue.h"
#include "commands/scriptstep.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Why the entry's winget line cannot be written, or nothing when it can. An entry without
// `command` is not judged here: its operation ends without a word, as it always did.
std::optional<QString> refusal_reason(const JsonRef& entry, bool with_extra_args);

// What installing the chosen entries does, worked out before anyone is asked.
struct InstallPlan {
    enum class Outcome {
        Nothing, // no entry, or one without a name: the operation ends without a word
        Refused, // `refused_app` cannot be installed for `reason`; nothing runs
        Confirm, // ask about `app_names`, then run `steps` if `runnable`
    };
    Outcome outcome = Outcome::Nothing;
    QString refused_app;
    QString reason;
    QStringList app_names; // one per entry, in order, for the question
    ScriptSteps steps;     // one per install entry
    // False when an install entry has no id: the question is still asked, then nothing runs.
    bool runnable = true;
};

InstallPlan plan_install(const QList<JsonRef>& entries);
