#include "mainwindow/appinstaller.h"

#include "catalogue/appentry.h"
#include "widgets/appentrywidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A field for matching, in lower case; a missing one matches nothing.
QString match_text(const std::optional<QString>& field)
{
    return field.value_or(QString()).toLower();
}

void clear_results(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide(); // off the screen now, though it lives until the event loop runs
            widget->deleteLater(); // may be the row whose box is being clicked right now
        }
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
    // The rows are built while their container is hidden and shown with it in one pass: each
    // row shown into a visible container would lay out the whole view again.
    search_results_container->hide();
    const auto show_results = qScopeGuard([this] { search_results_container->show(); });
    clear_results(search_results_layout);

    int result_count = 0;
    if (const JsonRef categories = config->object_member("AppCategories")) {
        for (const JsonValue::Member& category : categories->members()) {
            if (!category.value->is_array())
                continue;
            bool header_shown = false;
            int position = -1; // the entry's place in its category, for the row's menu
            for (const JsonRef& entry : category.value->items()) {
                ++position;
                // A row needs a name; an entry without one (an imported catalogue may hold it in
                // a category no tab lists) is left out rather than ending the program here.
                if (!entry->is_object() || !appentry::name(entry))
                    continue;
                if (!match_text(appentry::name(entry)).contains(needle) && !match_text(appentry::id(entry)).contains(needle))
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
                _hook_result_row_menu(row, QString::fromStdString(category.key), position);
                connect(row, &AppEntryWidget::details_requested, this, &AppInstaller::show_app_details);
                const QString command = appentry::id(entry).value_or(QString());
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
