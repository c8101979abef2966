#include "mainwindow/appinstaller.h"

#include "widgets/appentrywidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A field for matching: its text when it is a text, else nothing to match.
QString match_text(const JsonRef& entry, std::string_view key)
{
    return entry->string_member(key).value_or(QString()).toLower();
}

void clear_results(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater(); // may be the row whose box is being clicked right now
        delete item;
    }
}

} // namespace

void AppInstaller::perform_search(const QString& text)
{
    reset_app_details();
    const QString needle = text.toLower().trimmed();
    if (needle.isEmpty()) {
        search_scroll_area->hide();
        tabs->show();
        return;
    }
    tabs->hide();
    search_scroll_area->show();
    clear_results(search_results_layout);

    int result_count = 0;
    if (const JsonRef categories = config->object_member("AppCategories")) {
        for (const JsonValue::Member& category : categories->members()) {
            if (!category.value->is_array())
                continue;
            bool header_shown = false;
            for (const JsonRef& entry : category.value->items()) {
                // A row needs a name; an entry without one (an imported catalogue may hold it in
                // a category no tab lists) is left out rather than ending the program here.
                if (!entry->is_object() || !entry->contains("text"))
                    continue;
                if (!match_text(entry, "text").contains(needle) && !match_text(entry, "command").contains(needle))
                    continue;
                if (!header_shown) {
                    auto* header = new QLabel(QStringLiteral("--- %1 ---").arg(QString::fromStdString(category.key)),
                                              search_results_container);
                    header->setTextFormat(Qt::PlainText); // a catalogue title, never markup
                    header->setStyleSheet(QStringLiteral("color: #888; font-weight: bold; margin-top: 10px;"));
                    search_results_layout->addWidget(header);
                    header_shown = true;
                }
                auto* row = new AppEntryWidget(entry, image_cache_manager, search_results_container);
                const QString command = entry->string_member("command").value_or(QString());
                // A tick in the results takes effect through the tab row of the same id, which
                // is what gets counted, saved and installed.
                if (QCheckBox* linked = command.isEmpty() ? nullptr : checkbox_map.value(command)) {
                    row->checkbox->setChecked(linked->isChecked());
                    connect(row->checkbox, &QCheckBox::toggled, linked, &QCheckBox::setChecked);
                }
                search_results_layout->addWidget(row);
                ++result_count;
            }
        }
    }
    if (result_count == 0) {
        auto* none = new QLabel(QStringLiteral("Keine Treffer gefunden."), search_results_container);
        none->setAlignment(Qt::AlignCenter);
        search_results_layout->addWidget(none);
    }
    search_results_layout->addStretch();
}

void AppInstaller::_refresh_search()
{
    if (search_bar && !search_bar->text().trimmed().isEmpty())
        perform_search(search_bar->text());
}
