// Dragging the scroll bar of a long page to its end in one move: only the rows that come into
// view are built, none of those it passes over. Two pages of about 2,000 rows: the first tab of
// a catalogue of 8,000 entries and the results of a search that hits 2,000 of 5,000 entries.
// Each jump is timed until the event loop has laid out and painted the page; its floor is a
// search keystroke that hits about 20 entries, measured in the same run.

#include "jump_bench.h"

#include "benchcommon.h"

#include "mainwindow/appinstaller.h"
#include "tabs/resultrows.h"
#include "widgets/appcategorydroplist.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr int SEARCHED_ENTRIES = 5000;
constexpr int TAB_ENTRIES = 8000; // a quarter on the first tab
constexpr int RUNS = 7;

struct Jump {
    std::vector<double> times;
    int rows = 0;  // on the page
    int built = 0; // by the jump
};

double timed_jump(QScrollArea* area)
{
    QElapsedTimer timer;
    timer.start();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    return elapsed_ms(timer);
}

int tab_rows(const QScrollArea* page, bool built_only)
{
    int rows = 0;
    for (const AppCategoryDropList* list : page->findChildren<AppCategoryDropList*>())
        rows += built_only ? static_cast<int>(list->entry_widgets.size()) : list->pending_rows.size();
    return rows;
}

int built_results(const AppInstaller& window)
{
    int rows = 0;
    for (int i = 0; i < window.search_results_layout->count(); ++i) {
        QWidget* widget = window.search_results_layout->itemAt(i)->widget();
        rows += widget && !qobject_cast<QLabel*>(widget) ? 1 : 0;
    }
    return rows;
}

// A fresh search for `text` (the field held `other`), timed until shown.
double keystroke(AppInstaller& window, const QString& text, const QString& other)
{
    window.search_bar->setText(other);
    QCoreApplication::processEvents();
    release_deferred();
    QElapsedTimer timer;
    timer.start();
    window.search_bar->setText(text);
    QCoreApplication::processEvents();
    return elapsed_ms(timer);
}

Jump jump_in_results(AppInstaller& window, std::vector<double>& keystrokes)
{
    Jump jump;
    for (int run = 0; run < RUNS; ++run) {
        keystrokes.push_back(keystroke(window, run % 2 ? QStringLiteral("series018") : QStringLiteral("series017"),
                                       run % 2 ? QStringLiteral("series017") : QStringLiteral("series018")));
        keystroke(window, run % 2 ? QStringLiteral("studi") : QStringLiteral("studio"),
                  run % 2 ? QStringLiteral("studio") : QStringLiteral("studi"));
        const int before = built_results(window);
        jump.times.push_back(timed_jump(window.search_scroll_area));
        jump.built = built_results(window) - before;
        jump.rows = built_results(window) + (window.result_rows ? window.result_rows->waiting() : 0);
    }
    window.search_bar->clear();
    QCoreApplication::processEvents();
    release_deferred();
    return jump;
}

Jump jump_in_tab(AppInstaller& window)
{
    Jump jump;
    for (int run = 0; run < RUNS; ++run) {
        window.rebuild_all_tabs();
        QCoreApplication::processEvents();
        release_deferred();
        window.tabs->setCurrentIndex(0);
        QCoreApplication::processEvents();
        auto* page = qobject_cast<QScrollArea*>(window.tabs->currentWidget());
        const int before = tab_rows(page, true);
        jump.times.push_back(timed_jump(page));
        jump.built = tab_rows(page, true) - before;
        jump.rows = tab_rows(page, false);
    }
    return jump;
}

void print_jump(const char* label, const Jump& jump, const std::vector<double>& keystrokes)
{
    std::printf("%-24s %6d %6d %10.1f %15.1f %7.2f %9.2f\n", label, jump.rows, jump.built, median(jump.times),
                median(keystrokes), median(jump.times) / median(keystrokes),
                fastest(jump.times) / fastest(keystrokes));
}

} // namespace

void run_jump_bench(AppInstaller& window)
{
    std::vector<double> keystrokes; // "series017": 20 of 5,000 entries
    window.config = synthetic_catalogue(SEARCHED_ENTRIES);
    window.rebuild_all_tabs();
    QCoreApplication::processEvents();
    const Jump in_results = jump_in_results(window, keystrokes);

    window.config = synthetic_catalogue(TAB_ENTRIES);
    const Jump in_tab = jump_in_tab(window);

    std::printf("\nOne move of the scroll bar to the end of a long page, until painted (floor: a search keystroke\n"
                "that hits about 20 entries; target: ratio within 4):\n");
    std::printf("%-24s %6s %6s %10s %15s %7s %9s\n", "", "rows", "built", "jump [ms]", "keystroke [ms]", "ratio",
                "(fastest)");
    print_jump("in the first tab", in_tab, keystrokes);
    print_jump("in the search results", in_results, keystrokes);
    std::fflush(stdout);
}
