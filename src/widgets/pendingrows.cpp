#include "widgets/pendingrows.h"

#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"

#include <QCheckBox>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <iostream>
#include <utility>

std::optional<int> moved_row_position(int source, int gap, int count)
{
    if (source < 0 || source >= count)
        return std::nullopt;
    gap = std::clamp(gap, 0, count);
    if (gap == source || gap == source + 1)
        return std::nullopt;
    return gap > source ? gap - 1 : gap;
}

PendingRows::PendingRows() = default;

PendingRows::~PendingRows() = default;

QWidget* PendingRows::holder()
{
    if (!holder_)
        holder_ = std::make_unique<QWidget>();
    return holder_.get();
}

void PendingRows::append(const JsonRef& entry, QCheckBox* checkbox)
{
    rows_.push_back(Row{entry, checkbox});
}

bool PendingRows::move(int source, int gap)
{
    const std::optional<int> position = moved_row_position(source, gap, static_cast<int>(rows_.size()));
    if (!position)
        return false;
    const Row row = rows_[source];
    rows_.erase(rows_.begin() + source);
    rows_.insert(rows_.begin() + *position, row);
    return true;
}

std::vector<PendingRows::Row> PendingRows::take()
{
    return std::exchange(rows_, {});
}

// The list's side: registering waiting rows and building them when the list is first shown.

void AppCategoryDropList::add_pending_entry(const JsonRef& entry, QCheckBox* checkbox)
{
    pending_rows.append(entry, checkbox);
}

void AppCategoryDropList::build_pending_rows()
{
    if (pending_rows.empty())
        return;
    // Shown one by one inside this list's own showing, the rows cost no layout pass of the
    // page each; left to the layout, each would be shown later on its own and pay one.
    const bool showing = isVisible();
    int position = 0;
    for (const PendingRows::Row& pending : pending_rows.take()) {
        auto* row = new AppEntryWidget(pending.entry, image_cache_manager, this, category_title, position++, true,
                                       pending.checkbox);
        Q_EMIT row_built(row);
        add_entry(row);
        if (showing)
            row->show();
    }
}

void AppCategoryDropList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    try {
        build_pending_rows();
    } catch (const std::exception& failure) {
        // The entries were checked when they were registered; one changed since then must not
        // end the program from here.
        std::cout << "Fehler beim Aufbau der Liste " << category_title.toStdString() << ": " << failure.what()
                  << std::endl;
    }
}
