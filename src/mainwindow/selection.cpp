/*
 * Counts the ticked app boxes into the output console and runs the red X button, which either
 * clears every tick or puts the cleared ones back. ticks_of turns the box list into
 * selection_ticks values, whose functions count them and plan which box indexes change.
 * SelectionCountBatch defers counting: while one exists, update_selection_count only marks a count
 * as due, and the outermost batch runs it once when it ends. Clearing and undoing change the boxes
 * with their signals blocked, refresh each row's badge by hand and count once at the end.
 */
#include "mainwindow/appinstaller.h"

#include "app/prompts.h"
#include "app/translator.h"
#include "catalogue/appentry.h"
#include "catalogue/selectionticks.h"
#include "widgets/appentrywidget.h"
#include "widgets/entrycheckbox.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVariant>

#include <exception>

namespace {

// Look of clear_btn in clear mode, which reset_undo_state puts back.
const QString CLEAR_TEXT = QStringLiteral("❌");
const QString CLEAR_TOOLTIP = QStringLiteral("Alle App-Markierungen aufheben");
// Text, tooltip and own sheet of clear_btn while a cleared selection can be restored; the sheet
// stays set until reset_undo_state empties it.
const QString UNDO_TEXT = QStringLiteral("\u21A9\uFE0F");
const QString UNDO_TOOLTIP = QStringLiteral("Rückgängig machen (Auswahl wiederherstellen)");
const QString UNDO_STYLE =
    QStringLiteral("background-color: #2E7D32; color: white; border: 1px solid #1B5E20; font-weight: bold;");

// Each box ticked or not; with_ids adds the winget id of its entry (clear and undo go by id,
// counting does not, and the count is taken at every tick).
QList<selection_ticks::Tick> ticks_of(const QList<QCheckBox*>& boxes, bool with_ids)
{
    // Entry i describes checkboxes[i], so the indexes that plan_clear and plan_undo return address
    // checkboxes directly; without ids, no entry is looked up.
    QList<selection_ticks::Tick> ticks;
    ticks.reserve(boxes.size());
    for (const QCheckBox* box : boxes)
        ticks.append({box->isChecked(), with_ids ? appentry::id(entry_of_checkbox(box)) : std::nullopt});
    return ticks;
}

// With the box's signals blocked its row does not see the change; show it in the badge.
void sync_badge(QCheckBox* box)
{
    if (AppEntryWidget* row = row_of(box))
        row->_sync_selection_badge(box->isChecked());
}

} // namespace

AppInstaller::SelectionCountBatch::SelectionCountBatch(AppInstaller& window) : window_(window)
{
    ++window_.selection_count_batches_;
}

AppInstaller::SelectionCountBatch::~SelectionCountBatch()
{
    // Only the outermost batch ends a deferral, and only if a count was asked for meanwhile: two
    // nested batches with three update calls inside give one count, when the outer one is
    // destroyed; no calls give no count.
    if (--window_.selection_count_batches_ > 0 || !window_.selection_count_due_)
        return;
    // The flag is dropped first, because the counter is now zero and the call below counts at
    // once.
    window_.selection_count_due_ = false;
    window_.update_selection_count();
}

void AppInstaller::update_selection_count()
{
    if (selection_count_batches_ > 0) {
        selection_count_due_ = true;
        return;
    }
    const int selected = selection_ticks::ticked_count(ticks_of(checkboxes, false));
    // The console is replaced, not appended: the hover hint, a blank line, then the count line.
    output_console->setPlainText(translator->get(QStringLiteral("info_hover_text")) + QStringLiteral("\n\n") +
                                 selection_ticks::count_line(total_app_count, selected));
}

void AppInstaller::toggle_clear_undo()
{
    // Whatever throws, control reaches the unblocking loop below, so no box keeps its signals
    // blocked.
    try {
        if (!is_undo_mode) {
            const int count = selection_ticks::ticked_count(ticks_of(checkboxes, false));
            if (count == 0) {
                prompts::information(this, QStringLiteral("Keine Markierungen vorhanden"),
                                     QStringLiteral("Das rote X hebt App-Markierungen auf. Die Suche setzt du "
                                                    "direkt im Suchfeld mit dem kleinen X zurück."));
            } else {
                const QString question =
                    QStringLiteral("Dieses rote X setzt nicht die Suche zurück, sondern entfernt alle ") +
                    QString::number(count) + QStringLiteral(" App-Markierungen.\n\n") +
                    QStringLiteral("Die bisherige Auswahl kann danach über den grünen Rückgängig-Pfeil "
                                   "wiederhergestellt werden.\n\n") +
                    QStringLiteral("Möchtest du die Markierungen wirklich aufheben?");
                if (prompts::question(this, QStringLiteral("App-Markierungen aufheben?"), question,
                                      QMessageBox::No)) {
                    // While blocked, setChecked emits no signal for each box, so nothing runs per
                    // box; sync_badge and the single count at the end make up for it.
                    for (QCheckBox* box : std::as_const(checkboxes))
                        box->blockSignals(true);
                    const selection_ticks::Clearing clearing = selection_ticks::plan_clear(ticks_of(checkboxes, true));
                    for (const qsizetype i : clearing.untick) {
                        checkboxes[i]->setChecked(false);
                        sync_badge(checkboxes[i]);
                    }
                    if (!clearing.untick.isEmpty()) {
                        last_selection_backup = clearing.remembered;
                        is_undo_mode = true;
                        clear_btn->setText(UNDO_TEXT);
                        clear_btn->setToolTip(UNDO_TOOLTIP);
                        clear_btn->setStyleSheet(UNDO_STYLE);
                        clear_btn->setAccessibleName(translator->get(QStringLiteral("undo_clear_accessible_name")));
                    }
                }
            }
        } else {
            for (QCheckBox* box : std::as_const(checkboxes))
                box->blockSignals(true);
            // The boxes to tick again come from the current ticks and the ids remembered at
            // clearing.
            for (const qsizetype i : selection_ticks::plan_undo(ticks_of(checkboxes, true), last_selection_backup)) {
                checkboxes[i]->setChecked(true);
                sync_badge(checkboxes[i]);
            }
            // The backup is emptied, so one clear can be undone only once.
            reset_undo_state();
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("Fehler in toggle_clear_undo: ") + QString::fromUtf8(error.what());
    }
    // Also reached after the info dialog, a No answer or an exception; unblocking does no harm
    // there.
    for (QCheckBox* box : std::as_const(checkboxes))
        box->blockSignals(false);
    update_selection_count();
}

void AppInstaller::reset_undo_state()
{
    is_undo_mode = false;
    last_selection_backup.clear();
    clear_btn->setText(CLEAR_TEXT);
    clear_btn->setToolTip(CLEAR_TOOLTIP);
    // An empty sheet drops UNDO_STYLE, so the window's look applies again.
    clear_btn->setStyleSheet(QString());
    clear_btn->setAccessibleName(translator->get(QStringLiteral("clear_marks_accessible_name")));
}
