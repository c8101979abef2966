#include "mainwindow/appinstaller.h"

#include "app/prompts.h"
#include "app/translator.h"
#include "commands/commandsafety.h"
#include "commands/wingetlines.h"

#include <QCheckBox>
#include <QSet>
#include <QStringList>

#include <optional>

namespace {

const QString INSTALL_TYPE = QStringLiteral("install");

// A catalogue value as text: JSON null counts as absent, a value that is not text (a number
// in a hand-edited catalogue, say) is written as its JSON text.
QString text_member(const JsonRef& entry, std::string_view key, const QString& fallback = QString())
{
    const JsonRef value = entry->get(key);
    if (!value || value->is_null())
        return fallback;
    return entry->text_or(key);
}

// The member's text; throws MissingKeyError when the entry lacks it.
QString required_member(const JsonRef& entry, std::string_view key)
{
    if (!entry->contains(key))
        throw MissingKeyError(std::string(key));
    return text_member(entry, key);
}

// Whether a caller handed over an entry. The run button passes its check state, and a
// record without keys is no entry either.
bool is_entry(const JsonRef& value)
{
    return value && value->is_object() && !value->members().empty();
}

bool is_install(const JsonRef& entry)
{
    return text_member(entry, "type", INSTALL_TYPE) == INSTALL_TYPE;
}

// Why the entry's winget line cannot be written, or nothing when it can. An entry without
// `command` is not judged here: its operation ends without a word, as it always did.
std::optional<QString> refusal_reason(const JsonRef& entry, bool with_extra_args)
{
    if (!entry->contains("command"))
        return std::nullopt;
    const QString id = text_member(entry, "command");
    if (!commandsafety::is_package_id(id))
        return translator->get(QStringLiteral("entry_refused_bad_id"), {{QStringLiteral("id"), id}});
    if (!with_extra_args)
        return std::nullopt;
    switch (commandsafety::check_extra_args(text_member(entry, "extra_args"))) {
    case commandsafety::ArgsCheck::Safe:
        return std::nullopt;
    case commandsafety::ArgsCheck::Separator:
        return translator->get(QStringLiteral("entry_refused_bad_args"));
    case commandsafety::ArgsCheck::CodePage:
        return translator->get(QStringLiteral("entry_refused_args_code_page"));
    }
    return std::nullopt;
}

void show_refusal(QWidget* parent, const QString& app, const QString& reason)
{
    prompts::warning(parent, translator->get(QStringLiteral("entry_refused_title")),
                     translator->get(QStringLiteral("entry_refused_text"),
                                     {{QStringLiteral("app"), app}, {QStringLiteral("reason"), reason}}));
}

} // namespace

void AppInstaller::run_commands(const JsonRef& single_action)
{
    const bool single = is_entry(single_action);
    QList<JsonRef> actions;
    if (single) {
        actions.append(single_action);
    } else {
        // An app listed in several categories has a row in each; it is installed once.
        QSet<QString> listed_ids;
        for (QCheckBox* box : checkboxes) {
            if (!box || !box->isChecked())
                continue;
            const JsonRef entry = box->property("action").value<JsonRef>();
            if (!entry || !entry->is_object() || !is_install(entry))
                continue;
            if (entry->contains("command")) {
                const QString id = text_member(entry, "command");
                if (listed_ids.contains(id))
                    continue;
                listed_ids.insert(id);
            }
            actions.append(entry);
        }
    }
    if (actions.isEmpty()) {
        prompts::information(this, translator->get(QStringLiteral("no_selection_title")),
                             translator->get(QStringLiteral("no_selection_text")));
        return;
    }

    QStringList app_lines;
    try {
        for (const JsonRef& entry : actions)
            app_lines.append(QStringLiteral("• ") + required_member(entry, "text"));
    } catch (const MissingKeyError&) {
        return;
    }
    for (const JsonRef& entry : actions) {
        if (!is_install(entry))
            continue; // gives no line, so there is nothing to judge
        if (const std::optional<QString> reason = refusal_reason(entry, true)) {
            show_refusal(this, text_member(entry, "text"), *reason);
            return;
        }
    }

    const bool yes = prompts::question(
        this, translator->get(QStringLiteral("install_confirm_title"), QStringLiteral("Confirm installation")),
        translator->get(QStringLiteral("install_confirm_text"),
                        QStringLiteral("Install the following {count} app(s)?\n\n{apps}"),
                        {{QStringLiteral("count"), QString::number(actions.size())},
                         {QStringLiteral("apps"), app_lines.join(u'\n')}}));
    if (!yes)
        return;

    const QString title = single
        ? translator->get(QStringLiteral("action_title_single"),
                          {{QStringLiteral("text"), text_member(single_action, "text")}})
        : translator->get(QStringLiteral("action_title_multiple"));
    ScriptSteps steps;
    try {
        for (const JsonRef& entry : actions) {
            if (!is_install(entry))
                continue;
            steps.append({required_member(entry, "text"),
                          winget_install_line(required_member(entry, "command"), text_member(entry, "extra_args"))});
        }
    } catch (const MissingKeyError&) {
        return;
    }
    execute_commands_new_terminal(steps, title);
}

void AppInstaller::uninstall_app(const JsonRef& action)
{
    if (!action || !action->is_object())
        return;
    const QString name = text_member(action, "text", QStringLiteral("App"));
    if (const std::optional<QString> reason = refusal_reason(action, false)) {
        show_refusal(this, name, *reason);
        return;
    }
    const bool yes = prompts::question(
        this, translator->get(QStringLiteral("uninstall_confirm_title"), QStringLiteral("Confirm uninstallation")),
        translator->get(QStringLiteral("uninstall_confirm_text"),
                        QStringLiteral("Do you really want to uninstall '{app}'?"), {{QStringLiteral("app"), name}}));
    if (!yes || !action->contains("command"))
        return;
    const ScriptSteps steps{{name, winget_uninstall_line(text_member(action, "command"))}};
    execute_commands_new_terminal(steps, translator->get(QStringLiteral("action_title_single"),
                                                         {{QStringLiteral("text"), name}}));
}

void AppInstaller::update_all_apps()
{
    const ScriptSteps steps{{QStringLiteral("Update für alle installierten Apps"),
                             QStringLiteral("winget upgrade --all --force --include-unknown --accept-package-agreements "
                                            "--accept-source-agreements --disable-interactivity")}};
    execute_commands_new_terminal(steps, QStringLiteral("Winget Update"));
}

void AppInstaller::repair_winget_sources()
{
    // The update runs only after a successful reset ("&&").
    const ScriptSteps steps{{QStringLiteral("Winget Quellen Reparatur"),
                             QStringLiteral("winget source reset --force && winget source update")}};
    execute_commands_new_terminal(steps, QStringLiteral("Winget Reparatur"));
}
