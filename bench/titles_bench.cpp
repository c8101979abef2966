// Times rebuild_all_tabs over one tab of N titles that AppCategories lacks, with N categories
// that no tab lists (the shape of a 1.2 MB backup at N = 256,000). Besides the time, the members
// that name lookups walked per title: a handful when titles are found through an index, about N
// when each title walks the categories.

#include "titles_bench.h"

#include "benchcommon.h"

#include "mainwindow/appinstaller.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

JsonRef missing_titles_catalogue(int titles)
{
    JsonRef listed = JsonValue::make_array();
    JsonRef categories = JsonValue::make_object();
    for (int number = 0; number < titles; ++number) {
        listed->items().push_back(JsonValue::make_string("Missing " + std::to_string(number)));
        categories->members().push_back({"Other " + std::to_string(number), JsonValue::make_array()});
    }
    JsonRef tab = JsonValue::make_object();
    tab->set("tab_name", JsonValue::make_string(std::string("Titles")));
    tab->set("categories", listed);
    JsonRef structure = JsonValue::make_array();
    structure->items().push_back(tab);
    JsonRef catalogue = JsonValue::make_object();
    catalogue->set("TabStructure", structure);
    catalogue->set("AppCategories", categories);
    return catalogue;
}

} // namespace

void run_titles_bench(AppInstaller& window)
{
    std::printf("\nTitles the catalogue lacks (one tab of N such titles, N categories no tab lists):\n"
                "%8s %13s %11s %18s\n",
                "titles", "rebuild [ms]", "ms per 1k", "walked per title");
    for (const int titles : {8000, 64000, 256000}) {
        window.config = missing_titles_catalogue(titles);
        std::vector<double> times;
        std::uint64_t walked = 0;
        for (int run = 0; run < 3; ++run) {
            const std::uint64_t walked_before = JsonValue::members_walked();
            QElapsedTimer timer;
            timer.start();
            window.rebuild_all_tabs();
            times.push_back(elapsed_ms(timer));
            walked = JsonValue::members_walked() - walked_before;
            QCoreApplication::processEvents();
            release_deferred();
        }
        const double rebuild = median(times);
        std::printf("%8d %13.1f %11.3f %18.2f\n", titles, rebuild, rebuild / (titles / 1000.0),
                    static_cast<double>(walked) / titles);
        std::fflush(stdout);
    }
}
