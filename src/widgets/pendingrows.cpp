#include "widgets/pendingrows.h"

#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/enclosingscrollarea.h"
#include "widgets/rowbuilding.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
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

QWidget* PendingRows::parent_for_next_box()
{
    constexpr int BOXES_PER_PARENT = 16;
    if (!holder_)
        holder_ = std::make_unique<QWidget>();
    if (!group_ || boxes_in_group_ == BOXES_PER_PARENT) {
        group_ = new QWidget(holder_.get());
        boxes_in_group_ = 0;
    }
    ++boxes_in_group_;
    return group_;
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

std::vector<PendingRows::Row> PendingRows::take(int count)
{
    if (count < 0 || count >= static_cast<int>(rows_.size()))
        return std::exchange(rows_, {});
    std::vector<Row> taken(rows_.begin(), rows_.begin() + count);
    rows_.erase(rows_.begin(), rows_.begin() + count);
    return taken;
}

void PendingRows::release_later()
{
    rows_.clear();
    group_ = nullptr;
    boxes_in_group_ = 0;
    if (holder_)
        holder_.release()->deleteLater();
}

// The list's side: registering waiting rows and building them as they come into view.

namespace {

// Every list shares it: see placed_row_height().
int last_placed_row_height = 54;

} // namespace

int placed_row_height()
{
    return last_placed_row_height;
}

void AppCategoryDropList::add_pending_entry(const JsonRef& entry, QCheckBox* checkbox)
{
    pending_rows.append(entry, checkbox);
    update_pending_space();
}

void AppCategoryDropList::build_pending_rows()
{
    build_next_rows(-1);
}

void AppCategoryDropList::build_rows_in_view()
{
    if (pending_rows.empty() || !isVisible())
        return;
    const QWidget* viewport = watched_area_ ? watched_area_->viewport() : nullptr;
    if (!viewport) {
        build_pending_rows(); // nothing scrolls it: all of it is in view
        return;
    }
    const int reach =
        viewport->height() - mapTo(viewport, QPoint(0, 0)).y() + ROWS_BUILT_AHEAD * placed_row_height();
    const int first_waiting_top =
        list_layout->contentsMargins().top() + static_cast<int>(entry_widgets.size()) * placed_row_height();
    if (reach > first_waiting_top)
        build_next_rows((reach - first_waiting_top + placed_row_height() - 1) / placed_row_height());
}

void AppCategoryDropList::build_next_rows(int count)
{
    if (pending_rows.empty() || count == 0)
        return;
    const std::vector<PendingRows::Row> rows = pending_rows.take(count);
    // The room of the rows goes before they come: while the rows are shown one by one, the
    // page must never ask for more height than it will have, or the scroll area makes it
    // that tall and the layout stretches the rows until the next pass.
    update_pending_space();
    if (pending_rows.empty())
        watch_view(false);
    const LayoutPause pause(list_layout, this);
    int position = static_cast<int>(entry_widgets.size());
    for (const PendingRows::Row& pending : rows) {
        auto* row = new AppEntryWidget(pending.entry, image_cache_manager, this, category_title, position++, true,
                                       pending.checkbox);
        Q_EMIT row_built(row);
        add_entry(row);
        if (pause.showing())
            row->show();
    }
}

void AppCategoryDropList::update_pending_space()
{
    if (pending_rows.empty())
        drop_space(list_layout, pending_space_);
    else
        keep_space(list_layout, pending_space_, pending_rows.size() * placed_row_height());
}

void AppCategoryDropList::watch_view(bool watch)
{
    if (watched_area_) {
        disconnect(watched_area_->verticalScrollBar(), nullptr, this, nullptr);
        watched_area_->viewport()->removeEventFilter(this);
        watched_area_.clear();
    }
    if (!watch)
        return;
    QScrollArea* area = enclosing_scroll_area(this);
    if (!area)
        return;
    watched_area_ = area;
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &AppCategoryDropList::build_rows_in_view_guarded);
    area->viewport()->installEventFilter(this);
}

bool AppCategoryDropList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched_area_ && watched == watched_area_->viewport())
        build_rows_in_view_guarded(); // the window grew
    return QWidget::eventFilter(watched, event);
}

void AppCategoryDropList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (pending_rows.empty())
        return;
    if (!watched_area_)
        watch_view(true);
    build_rows_in_view_guarded();
}

void AppCategoryDropList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Placed by the layout when the first row stands at the top margin.
    if (!entry_widgets.isEmpty() && entry_widgets.first()->y() == list_layout->contentsMargins().top()) {
        const QWidget* last = entry_widgets.last();
        const int measured = (last->geometry().bottom() + 1 - entry_widgets.first()->y()) /
                             static_cast<int>(entry_widgets.size());
        if (measured >= entry_widgets.first()->minimumHeight())
            last_placed_row_height = measured;
    }
    queue_view_check();
}

void AppCategoryDropList::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    queue_view_check();
}

void AppCategoryDropList::queue_view_check()
{
    // Moved or resized by a layout pass that is still running: rows are added once it is done.
    if (pending_rows.empty() || view_check_queued_)
        return;
    view_check_queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            view_check_queued_ = false;
            build_rows_in_view_guarded();
        },
        Qt::QueuedConnection);
}

void AppCategoryDropList::build_rows_in_view_guarded()
{
    // The entries were checked when they were registered; one changed since then must not end
    // the program from here.
    build_reporting_failure(QStringLiteral("Liste ") + category_title, [this] { build_rows_in_view(); });
}
