/*
 * Builds the synthetic catalogues and bare widget rows that the benchmarks compare the program
 * against, plus the timing helpers they share. The catalogue is a JSON object whose tab structure
 * lists category titles and whose category map holds entry objects with text, command, info and
 * url strings. Timers are read in milliseconds, and runs are summed up by their median or fastest
 * value.
 */
#include "benchcommon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int APP_TABS = 4;

JsonRef text_value(const QString& text)
{
    return JsonValue::make_string(text);
}

QString kind_of(int number)
{
    // Indexed by number % 5 with "Studio" twice, so two entries in five carry it: entry 7 gives
    // index 2, "Player".
    static const char* const kinds[] = {"Studio", "Studio", "Player", "Viewer", "Editor"};
    return QString::fromLatin1(kinds[number % 5]);
}

} // namespace

JsonRef synthetic_catalogue(int entries, int per_category)
{
    // Rounds up so a partial category still gets a title: 101 entries at 25 give (101 + 24) / 25 =
    // 5 categories.
    const int category_count = (entries + per_category - 1) / per_category;
    JsonRef categories = JsonValue::make_object();
    std::vector<JsonRef> tab_categories(APP_TABS);
    for (JsonRef& list : tab_categories)
        list = JsonValue::make_array();
    int made = 0;
    for (int category = 0; category < category_count; ++category) {
        const QString title = QStringLiteral("Kategorie %1").arg(category);
        JsonRef list = JsonValue::make_array();
        // The made < entries test cuts the last category short: with 101 entries it holds one
        // entry.
        for (int i = 0; i < per_category && made < entries; ++i, ++made) {
            JsonRef entry = JsonValue::make_object();
            entry->set("text", text_value(QStringLiteral("%1 Number %2 with a longish name").arg(kind_of(made)).arg(made)));
            // The series number repeats every 250 entries and is padded to three digits, so 17
            // becomes "017" and 5,000 entries give twenty with Series017.
            entry->set("command", text_value(QStringLiteral("Vendor%1.Series%2").arg(made).arg(made % 250, 3, 10, QLatin1Char('0'))));
            entry->set("info",
                       text_value(QStringLiteral("A short description of application %1 that wraps.").arg(made)));
            entry->set("url", text_value(QStringLiteral("https://example.org/app/%1").arg(made)));
            list->items().push_back(entry);
        }
        categories->set(title.toStdString(), list);
        // Titles are dealt round the tabs: category 5 goes to tab 5 % 4 = 1.
        tab_categories[category % APP_TABS]->items().push_back(text_value(title));
    }
    JsonRef structure = JsonValue::make_array();
    for (int tab = 0; tab < APP_TABS; ++tab) {
        JsonRef info = JsonValue::make_object();
        info->set("tab_name", text_value(QStringLiteral("Tab %1").arg(tab)));
        info->set("categories", tab_categories[tab]);
        structure->items().push_back(info);
    }
    JsonRef catalogue = JsonValue::make_object();
    catalogue->set("TabStructure", structure);
    catalogue->set("AppCategories", categories);
    catalogue->set("SystemActions", JsonValue::make_array());
    catalogue->set("WebLinks", JsonValue::make_object());
    return catalogue;
}

QWidget* build_bare_row(const JsonRef& entry, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* grid = new QGridLayout(row);
    const QString name = entry->text_or("text");
    grid->addWidget(new QLabel(QStringLiteral("\u22EE"), row), 0, 0);
    grid->addWidget(new QLabel(row), 0, 1);
    grid->addWidget(new QCheckBox(name, row), 0, 2);
    grid->addWidget(new QLabel(name.left(2), row), 0, 3);
    auto* description = new QLabel(entry->text_or("info"), row);
    description->setWordWrap(true);
    grid->addWidget(description, 0, 4);
    grid->addWidget(new QToolButton(row), 0, 5);
    return row;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Takes its own copy to sort and expects at least one value; for an even count it picks the
    // upper middle, so four values give the third smallest.
    return values[values.size() / 2];
}

double fastest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double elapsed_ms(const QElapsedTimer& timer)
{
    // Converts nanoseconds to milliseconds: 2,500,000 ns gives 2.5.
    return static_cast<double>(timer.nsecsElapsed()) / 1.0e6;
}

void release_deferred()
{
    // A null receiver makes Qt deliver every pending deferred deletion from deleteLater without
    // running the rest of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
