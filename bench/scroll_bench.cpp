// What the rows built as they come into view cost later: a tab's rows below the visible part
// are built when the user scrolls to them. Two ways down the first tab of 2,000 entries (500
// rows), each timed until the event loop has laid out and painted the page:
// - a page at a time, as the Page Down key or a click into the scroll bar does; its floor is
//   the same scrolling through the same page with every row built beforehand;
// - at once to the end, as dragging the scroll bar down does, which builds the rows that come
//   into view there; its floor is building as many bare rows in a hidden container and
//   showing it.

#include "scroll_bench.h"

#include "benchcommon.h"

#include "mainwindow/appinstaller.h"
#include "widgets/appcategorydroplist.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int ENTRIES = 2000;
constexpr int RUNS = 5;

QScrollArea* fresh_first_tab(AppInstaller& window)
{
    window.rebuild_all_tabs();
    QCoreApplication::processEvents();
    release_deferred();
    window.tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    return qobject_cast<QScrollArea*>(window.tabs->currentWidget());
}

int built_rows(const QScrollArea* page)
{
    int rows = 0;
    for (const AppCategoryDropList* list : page->findChildren<AppCategoryDropList*>())
        rows += static_cast<int>(list->entry_widgets.size());
    return rows;
}

struct Walk {
    double total = 0;
    double slowest = 0;
};

// Scrolls from the top to the end a page at a time.
Walk page_by_page(QScrollArea* page)
{
    QScrollBar* bar = page->verticalScrollBar();
    Walk walk;
    while (bar->value() < bar->maximum()) {
        QElapsedTimer timer;
        timer.start();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCoreApplication::processEvents();
        const double step = elapsed_ms(timer);
        walk.total += step;
        walk.slowest = std::max(walk.slowest, step);
    }
    return walk;
}

// The floor of the jump: `rows` bare rows built in a hidden container and shown with it.
double bare_rows_shown(AppInstaller& window, const JsonRef& catalogue, int rows)
{
    auto* area = new QScrollArea(window.central_widget);
    area->setWidgetResizable(true);
    auto* content = new QWidget(area);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(0);
    area->setWidget(content);
    window.tabs->hide();
    window.main_layout->insertWidget(window.main_layout->indexOf(window.tabs), area);
    content->hide();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    int made = 0;
    for (const JsonValue::Member& category : catalogue->object_member("AppCategories")->members()) {
        for (const JsonRef& entry : category.value->items()) {
            if (made++ < rows)
                layout->addWidget(build_bare_row(entry, content));
        }
    }
    layout->addStretch();
    content->show();
    QCoreApplication::processEvents();
    const double time = elapsed_ms(timer);

    delete area;
    window.tabs->show();
    QCoreApplication::processEvents();
    return time;
}

} // namespace

void run_scroll_bench(AppInstaller& window)
{
    const JsonRef catalogue = synthetic_catalogue(ENTRIES);
    window.config = catalogue;

    std::vector<double> walks, walk_floors, slowest, slowest_floors, jumps, jump_floors;
    int shown_at_start = 0;
    int jump_rows = 0;
    for (int run = 0; run < RUNS; ++run) {
        QScrollArea* page = fresh_first_tab(window);
        shown_at_start = built_rows(page);
        const Walk walk = page_by_page(page);
        walks.push_back(walk.total);
        slowest.push_back(walk.slowest);

        // The floor: the same walk with every row there from the start.
        page->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        const Walk built_walk = page_by_page(page);
        walk_floors.push_back(built_walk.total);
        slowest_floors.push_back(built_walk.slowest);

        page = fresh_first_tab(window);
        const int before = built_rows(page);
        QElapsedTimer timer;
        timer.start();
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        jumps.push_back(elapsed_ms(timer));
        jump_rows = built_rows(page) - before;
        jump_floors.push_back(bare_rows_shown(window, catalogue, jump_rows));
    }

    std::printf("\nScrolling the first tab of %d entries down to its end, until painted (rows built on the way;\n"
                "%d rows built at start):\n",
                ENTRIES, shown_at_start);
    std::printf("%-34s %10s %10s %7s %9s\n", "", "time [ms]", "floor [ms]", "ratio", "(fastest)");
    std::printf("%-34s %10.1f %10.1f %7.2f %9.2f\n", "a page at a time, all steps", median(walks),
                median(walk_floors), median(walks) / median(walk_floors), fastest(walks) / fastest(walk_floors));
    std::printf("%-34s %10.1f %10.1f %7.2f %9.2f\n", "a page at a time, slowest step", median(slowest),
                median(slowest_floors), median(slowest) / median(slowest_floors),
                fastest(slowest) / fastest(slowest_floors));
    std::printf("%-34s %10.1f %10.1f %7.2f %9.2f\n", QStringLiteral("at once, %1 rows built").arg(jump_rows).toUtf8().constData(),
                median(jumps), median(jump_floors), median(jumps) / median(jump_floors),
                fastest(jumps) / fastest(jump_floors));
    std::fflush(stdout);
}
