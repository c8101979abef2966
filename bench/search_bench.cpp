// A keystroke replaces the whole result view (its rows are full application rows, built as they
// come into view). The floor builds every result with bare rows: the same matches, header
// labels and row shapes, built while their container is hidden and shown in one go, the old
// ones released as the search releases them. Both are timed until the event loop has laid out
// and painted the view. A keystroke with a hundred times the hits must cost not much more than
// one with few: the rows out of view wait.

#include "search_bench.h"

#include "benchcommon.h"

#include "mainwindow/appinstaller.h"
#include "tabs/resultrows.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr int ENTRIES = 5000;
constexpr int RUNS = 7;

struct BareView {
    QScrollArea* area = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;
};

BareView make_bare_view(AppInstaller& window)
{
    BareView view;
    view.area = new QScrollArea(window.central_widget);
    view.area->setWidgetResizable(true);
    view.content = new QWidget(view.area);
    view.layout = new QVBoxLayout(view.content);
    view.layout->setSpacing(0);
    view.area->setWidget(view.content);
    view.area->hide();
    window.main_layout->insertWidget(window.main_layout->indexOf(window.search_scroll_area), view.area);
    return view;
}

// The floor's keystroke; returns the number of rows.
int bare_keystroke(const BareView& view, const JsonRef& catalogue, const QString& text)
{
    const QString needle = text.toLower().trimmed();
    view.content->hide();
    while (QLayoutItem* item = view.layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    int rows = 0;
    for (const JsonValue::Member& category : catalogue->object_member("AppCategories")->members()) {
        bool header = false;
        for (const JsonRef& entry : category.value->items()) {
            if (!entry->text_or("text").toLower().contains(needle) && !entry->text_or("command").toLower().contains(needle))
                continue;
            if (!header) {
                auto* label = new QLabel(QStringLiteral("--- %1 ---").arg(QString::fromStdString(category.key)), view.content);
                label->setStyleSheet(QStringLiteral("color: #888; font-weight: bold; margin-top: 10px;"));
                view.layout->addWidget(label);
                header = true;
            }
            view.layout->addWidget(build_bare_row(entry, view.content));
            ++rows;
        }
    }
    view.layout->addStretch();
    view.content->show();
    return rows;
}

// The results of the search on screen, built or waiting.
int result_rows(const AppInstaller& window)
{
    int rows = window.result_rows ? window.result_rows->waiting() : 0;
    for (int i = 0; i < window.search_results_layout->count(); ++i) {
        QWidget* widget = window.search_results_layout->itemAt(i)->widget();
        rows += widget && !qobject_cast<QLabel*>(widget) ? 1 : 0;
    }
    return rows;
}

// Returns the median time of the search's keystroke.
double measure(AppInstaller& window, const BareView& view, const JsonRef& catalogue, const char* label,
             const QString& first, const QString& second)
{
    std::vector<double> keystroke_times;
    std::vector<double> floor_times;
    int rows = 0;
    int floor_rows = 0;
    for (int run = 0; run < RUNS; ++run) {
        const QString& text = run % 2 ? second : first; // every keystroke changes the text
        view.area->hide();
        window.search_bar->setText(first == text ? second : first);
        QCoreApplication::processEvents();
        release_deferred();

        QElapsedTimer timer;
        timer.start();
        window.search_bar->setText(text);
        QCoreApplication::processEvents();
        keystroke_times.push_back(elapsed_ms(timer));
        rows = result_rows(window);

        window.search_bar->clear(); // the tabs come back; the floor's view takes the results' place
        window.tabs->hide();
        view.area->show();
        bare_keystroke(view, catalogue, first == text ? second : first);
        QCoreApplication::processEvents();
        release_deferred();

        timer.restart();
        floor_rows = bare_keystroke(view, catalogue, text);
        QCoreApplication::processEvents();
        floor_times.push_back(elapsed_ms(timer));
        view.area->hide();
        window.tabs->show();
    }
    const double keystroke = median(keystroke_times);
    const double floor = median(floor_times);
    std::printf("%-28s %6d %6d %14.1f %11.1f %7.2f %9.2f\n", label, rows, floor_rows, keystroke, floor,
                keystroke / floor, fastest(keystroke_times) / fastest(floor_times));
    std::fflush(stdout);
    return keystroke;
}

} // namespace

void run_search_bench(AppInstaller& window)
{
    const JsonRef catalogue = synthetic_catalogue(ENTRIES);
    window.config = catalogue;
    window.rebuild_all_tabs();
    QCoreApplication::processEvents();
    const BareView view = make_bare_view(window);

    std::printf("\nSearch keystroke over %d entries, until shown (target: ratio to the floor within 1.5;\n"
                "about 2,000 rows within 10 times about 20 rows):\n",
                ENTRIES);
    std::printf("%-28s %6s %6s %14s %11s %7s %9s\n", "", "rows", "floor", "keystroke [ms]", "floor [ms]", "ratio",
                "(fastest)");
    const double few = measure(window, view, catalogue, "about 20 rows", QStringLiteral("series017"),
                               QStringLiteral("series018"));
    const double many =
        measure(window, view, catalogue, "about 2,000 rows", QStringLiteral("studio"), QStringLiteral("studi"));
    std::printf("%-28s %42.2f\n", "2,000 rows / 20 rows", many / few);
    window.search_bar->clear();
    delete view.area;
    release_deferred();
}
