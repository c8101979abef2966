/*
 * Decides whether the chosen entries can be installed before the user is asked. plan_install first
 * requires a name for every entry, then lets refusal_reason judge each install entry, and only
 * after that builds one winget step per install entry.
 */
#include "commands/installplan.h"

#include "app/translator.h"
#include "catalogue/appentry.h"
#include "commands/commandsafety.h"
#include "commands/wingetlines.h"

std::optional<QString> refusal_reason(const JsonRef& entry, bool with_extra_args)
{
    // Without an id there is no line to judge, so nothing is refused.
    const std::optional<QString> id = appentry::id(entry);
    if (!id)
        return std::nullopt;
    if (!commandsafety::is_package_id(*id))
        return translator->get(QStringLiteral("entry_refused_bad_id"), {{QStringLiteral("id"), *id}});
    if (!with_extra_args)
        return std::nullopt;
    switch (commandsafety::check_extra_args(appentry::extra_args(entry))) {
    case commandsafety::ArgsCheck::Safe:
        return std::nullopt;
    case commandsafety::ArgsCheck::Separator:
        return translator->get(QStringLiteral("entry_refused_bad_args"));
    case commandsafety::ArgsCheck::CodePage:
        return translator->get(QStringLiteral("entry_refused_args_code_page"));
    case commandsafety::ArgsCheck::Percent:
        return translator->get(QStringLiteral("entry_refused_args_percent"));
    }
    return std::nullopt;
}

InstallPlan plan_install(const QList<JsonRef>& entries)
{
    InstallPlan plan;
    if (entries.isEmpty())
        return plan;
    // An entry without a name turns the whole plan into Nothing, with no names left to ask about.
    try {
        for (const JsonRef& entry : entries)
            plan.app_names.append(appentry::required_name(entry));
    } catch (const MissingKeyError&) {
        plan.app_names.clear();
        return plan;
    }
    for (const JsonRef& entry : entries) {
        if (!appentry::is_install(entry))
            continue; // gives no line, so there is nothing to judge
        // The first refused entry stops the plan with no names and no steps, so nothing is asked
        // and nothing runs.
        if (const std::optional<QString> reason = refusal_reason(entry, true)) {
            plan.outcome = InstallPlan::Outcome::Refused;
            plan.refused_app = appentry::name(entry).value_or(QString());
            plan.reason = *reason;
            plan.app_names.clear();
            return plan;
        }
    }
    plan.outcome = InstallPlan::Outcome::Confirm;
    for (const JsonRef& entry : entries) {
        if (!appentry::is_install(entry))
            continue;
        const std::optional<QString> id = appentry::id(entry);
        // refusal_reason lets an entry without an id through, so it arrives here: the plan stays
        // Confirm and keeps its names, but no step remains to run.
        if (!id) {
            plan.runnable = false;
            plan.steps.clear();
            break;
        }
        plan.steps.append({appentry::required_name(entry), winget_install_line(*id, appentry::extra_args(entry))});
    }
    return plan;
}
