#include "mainwindow/appinstaller.h"

#include "catalogue/appentry.h"
#include "catalogue/cataloguesearch.h"
#include "tabs/resultrows.h"
#include "widgets/appentrywidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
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

QString normalised(const QString& text)
{
    return text.toLower().trimmed();
}

} // namespace

void AppInstaller::perform_search(const QString& text)
{
    reset_app_details();
    const QString needle = normalised(text);
    if (needle.isEmpty()) {
        // The results stay as they are, hidden, until the next search replaces them.
        search_scroll_area->hide();
        tabs->show();
        return;
    }
    const bool same_search = needle == normalised(searched_text);
    search_links.clear();
    searched_text = text;
    searched_build = tabs_build;
    if (!result_rows) {
        // Rows of the results take what rows of the tabs do.
        result_rows = new ResultRows(search_scroll_area, search_results_layout, _row_minimum_size().height(),
                                     image_cache_manager, this);
        connect(result_rows, &ResultRows::row_built, this, [this](AppEntryWidget* row) {
            connect(row, &AppEntryWidget::details_requested, this, &AppInstaller::show_app_details);
        });
    }
    tabs->hide();
    if (search_scroll_area->isHidden()) {
        search_scroll_area->show();
        // Placed now, so that the rows in view are known: the view takes the place of the tabs.
        if (QLayout* around = search_scroll_area->parentWidget()->layout())
            around->activate();
    }
    // The rows are built while their container is hidden and shown with it in one pass: each
    // row shown into a visible container would lay out the whole view again.
    search_results_container->hide();
    const auto show_results = qScopeGuard([this] { search_results_container->show(); });
    result_rows->reset();
    clear_results(search_results_layout);
    if (!same_search)
        search_scroll_area->verticalScrollBar()->setValue(0); // other results: from their top

    const QList<SearchHit> hits = search_catalogue(config, needle);
    for (const SearchHit& hit : hits) {
        QCheckBox* checkbox = AppEntryWidget::make_checkbox(hit.entry, result_rows->parent_for_next_box());
        _hook_result_row_menu(checkbox, hit.category, hit.position);
        const QString command = appentry::id(hit.entry).value_or(QString());
        // A tick in the results takes effect through the tab row of the same id, which
        // is what gets counted, saved and installed.
        if (QCheckBox* linked = command.isEmpty() ? nullptr : checkbox_map.value(command)) {
            checkbox->setChecked(linked->isChecked());
            connect(checkbox, &QCheckBox::toggled, linked, &QCheckBox::setChecked);
            search_links.append(SearchLink{checkbox, linked});
        }
        result_rows->append(hit, checkbox);
    }
    result_rows->build_in_view();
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
