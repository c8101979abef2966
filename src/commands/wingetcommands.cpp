/*
 * Turns the user's choices into winget console scripts: installing one entry or every ticked one,
 * uninstalling one, updating every app and repairing the sources. An install gathers its entries
 * and lets plan_install refuse them or ask for confirmation. The question shows a name list sized
 * to the message box, and only a confirmed, runnable plan reaches execute_commands_new_terminal.
 * An uninstall checks the entry's refusal reason before it asks. Every path returns early on a
 * refusal or a No.
 */
#include "mainwindow/appinstaller.h"

#include "app/prompts.h"
#include "app/translator.h"
#include "catalogue/appentry.h"
#include "commands/installplan.h"
#include "commands/installquestion.h"
#include "commands/wingetlines.h"

#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// Whether a caller handed over an entry. The run button passes its check state, and a
// record without keys is no entry either.
bool is_entry(const JsonRef& value)
{
    // An object with no members counts as no entry, so run_commands falls back to the ticked
    // boxes.
    return value && value->is_object() && !value->members().empty();
}

void show_refusal(QWidget* parent, const QString& app, const QString& reason)
{
    prompts::warning(parent, translator->get(QStringLiteral("entry_refused_title")),
                     translator->get(QStringLiteral("entry_refused_text"),
                                     {{QStringLiteral("app"), app}, {QStringLiteral("reason"), reason}}));
}

// The font of a message box's text over `window`: the window's style sheet sets it.
QFontMetrics message_font_metrics(QWidget* window)
{
    // The probe is parented to the window so that polishing applies the window's style sheet; it
    // is destroyed on return, and only its metrics are kept.
    QLabel probe(window);
    probe.ensurePolished();
    return probe.fontMetrics();
}

// The pixels that one line of a message box's text may take without wrapping: the box wraps
// its text beyond half the screen's width (500 pixels at most), less its icon and margins.
int message_line_width(const QWidget* window)
{
    const QScreen* screen = window->screen();
    const int half_screen = screen ? screen->availableGeometry().width() / 2 : 500;
    // On a screen 1920 pixels wide, half is 960, capped at 500, less 120 gives 380; a half of 200
    // would give 80, which is raised to the floor of 160.
    return std::max(std::min(half_screen, 500) - 120, 160);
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
        // Boxes are visited in list order, so for a repeated id the first ticked row is the one
        // kept.
        for (QCheckBox* box : checkboxes) {
            if (!box || !box->isChecked())
                continue;
            const JsonRef entry = appentry::of_checkbox(box);
            if (!entry || !entry->is_object() || !appentry::is_install(entry))
                continue;
            // An entry without an id skips the duplicate check and is always appended.
            if (const std::optional<QString> id = appentry::id(entry)) {
                if (listed_ids.contains(*id))
                    continue;
                listed_ids.insert(*id);
            }
            actions.append(entry);
        }
    }
    if (actions.isEmpty()) {
        prompts::information(this, translator->get(QStringLiteral("no_selection_title")),
                             translator->get(QStringLiteral("no_selection_text")));
        return;
    }

    const InstallPlan plan = plan_install(actions);
    // After the refusal message, the check below returns as it does for any other outcome that is
    // not Confirm.
    if (plan.outcome == InstallPlan::Outcome::Refused)
        show_refusal(this, plan.refused_app, plan.reason);
    if (plan.outcome != InstallPlan::Outcome::Confirm)
        return;
    // The count covers every entry, while the apps list stops after INSTALL_QUESTION_NAMES names
    // and counts the rest.
    const bool yes = prompts::question(
        this, translator->get(QStringLiteral("install_confirm_title"), QStringLiteral("Confirm installation")),
        translator->get(QStringLiteral("install_confirm_text"),
                        QStringLiteral("Install the following {count} app(s)?\n\n{apps}"),
                        {{QStringLiteral("count"), QString::number(actions.size())},
                         {QStringLiteral("apps"), install_question_apps(plan.app_names, message_font_metrics(this),
                                                                         message_line_width(this))}}));
    if (!yes)
        return;

    const QString title = single
        ? translator->get(QStringLiteral("action_title_single"),
                          {{QStringLiteral("text"), appentry::name(single_action).value_or(QString())}})
        : translator->get(QStringLiteral("action_title_multiple"));
    // A confirmed plan that is not runnable ends here, and no console opens.
    if (!plan.runnable)
        return;
    execute_commands_new_terminal(plan.steps, title);
}

void AppInstaller::uninstall_app(const JsonRef& action)
{
    if (!action || !action->is_object())
        return;
    const QString name = appentry::name(action).value_or(QStringLiteral("App"));
    // A refused entry gets the refusal message and no question.
    if (const std::optional<QString> reason = refusal_reason(action, false)) {
        show_refusal(this, name, *reason);
        return;
    }
    const bool yes = prompts::question(
        this, translator->get(QStringLiteral("uninstall_confirm_title"), QStringLiteral("Confirm uninstallation")),
        translator->get(QStringLiteral("uninstall_confirm_text"),
                        QStringLiteral("Do you really want to uninstall '{app}'?"), {{QStringLiteral("app"), name}}));
    const std::optional<QString> id = appentry::id(action);
    // Without an id there is nothing to put on the winget line, so nothing runs, even after a Yes.
    if (!yes || !id)
        return;
    const ScriptSteps steps{{name, winget_uninstall_line(*id)}};
    execute_commands_new_terminal(steps, translator->get(QStringLiteral("action_title_uninstall"),
                                                         QStringLiteral("Uninstalling {text}"),
                                                         {{QStringLiteral("text"), name}}));
}

void AppInstaller::update_all_apps()
{
    // One step upgrades every package, including packages whose installed version winget cannot
    // determine, with all prompts switched off.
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
