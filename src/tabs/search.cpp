#include "mainwindow/appinstaller.h"

#include "catalogue/appentry.h"
#include "catalogue/cataloguesearch.h"
#include "widgets/appentrywidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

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
    search_links.clear();
    searched_text = text;
    searched_build = tabs_build;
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

    const QList<SearchHit> hits = search_catalogue(config, needle);
    QString shown_category;
    for (const SearchHit& hit : hits) {
        if (hit.category != shown_category || &hit == &hits.first()) {
            auto* header = new QLabel(QStringLiteral("--- %1 ---").arg(hit.category), search_results_container);
            header->setTextFormat(Qt::PlainText); // a catalogue title, never markup
            header->setStyleSheet(QStringLiteral("color: #888; font-weight: bold; margin-top: 10px;"));
            search_results_layout->addWidget(header);
            shown_category = hit.category;
        }
        auto* row = new AppEntryWidget(hit.entry, image_cache_manager, search_results_container);
        _hook_result_row_menu(row, hit.category, hit.position);
        connect(row, &AppEntryWidget::details_requested, this, &AppInstaller::show_app_details);
        const QString command = appentry::id(hit.entry).value_or(QString());
        // A tick in the results takes effect through the tab row of the same id, which
        // is what gets counted, saved and installed.
        if (QCheckBox* linked = command.isEmpty() ? nullptr : checkbox_map.value(command)) {
            row->checkbox->setChecked(linked->isChecked());
            connect(row->checkbox, &QCheckBox::toggled, linked, &QCheckBox::setChecked);
            search_links.append(SearchLink{row->checkbox, linked});
        }
        search_results_layout->addWidget(row);
    }
    if (hits.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Keine Treffer gefunden."), search_results_container);
        none->setAlignment(Qt::AlignCenter);
        search_results_layout->addWidget(none);
    }
    search_results_layout->addStretch();
}

void AppInstaller::_refresh_search()
{
    if (!search_bar || search_bar->text().trimmed().isEmpty())
        return;
    if (search_bar->text() != searched_text || searched_build != tabs_build) {
        perform_search(search_bar->text());
        return;
    }
    // The rows stand for the tabs as they are: only marks can have changed since (a load of
    // the settings right after the rebuild), and a result shows its box's mark.
    for (const SearchLink& link : std::as_const(search_links)) {
        if (link.result && link.linked)
            link.result->setChecked(link.linked->isChecked());
    }
}
