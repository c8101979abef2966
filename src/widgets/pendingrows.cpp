/*
 * Keeps what each waiting row of an AppCategoryDropList is built from, and builds those rows once
 * the scroll area around the list brings them near view. PendingRows hands out keys and owns the
 * parking parents of the check boxes. RowPlaces keeps a spacer in the layout for every stretch of
 * waiting keys, and make_row turns one key into an AppEntryWidget. Show, move, resize, scrolling
 * and viewport resizes all lead to build_rows_in_view through the guarded wrapper. Once no place
 * waits, the list stops watching the scroll area.
 */
#include "widgets/pendingrows.h"

#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/enclosingscrollarea.h"
#include "widgets/rowbuilding.h"
#include "widgets/rowplaces.h"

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
    // A gap right above or right below the row is where it already stands: with source 2, gap 2 or
    // gap 3 returns nothing.
    if (gap == source || gap == source + 1)
        return std::nullopt;
    // Gaps below the row count one fewer once it is taken out: source 2, gap 5, count 6 gives 4,
    // while gap 0 gives 0.
    return gap > source ? gap - 1 : gap;
}

PendingRows::PendingRows() = default;

PendingRows::~PendingRows() = default;

QWidget* PendingRows::parent_for_next_box()
{
    constexpr int BOXES_PER_PARENT = 16;
    if (!holder_)
        holder_ = std::make_unique<QWidget>();
    // A fresh group is made on the first call, after release_later() cleared group_, or once 16
    // boxes went to the current group, so the 17th box gets a new parent.
    if (!group_ || boxes_in_group_ == BOXES_PER_PARENT) {
        group_ = new QWidget(holder_.get());
        boxes_in_group_ = 0;
    }
    ++boxes_in_group_;
    return group_;
}

int PendingRows::append(const JsonRef& entry, QCheckBox* checkbox)
{
    rows_.push_back(Row{entry, checkbox});
    // The key is the index into rows_, so it stays valid until release_later() clears them.
    return size() - 1;
}

void PendingRows::release_later()
{
    rows_.clear();
    group_ = nullptr;
    boxes_in_group_ = 0;
    // release() drops ownership first, so the holder is not deleted at once. The groups and every
    // unadopted box go with it as its children.
    if (holder_)
        holder_.release()->deleteLater();
}

// The list's side: registering waiting rows and building them as they come into view.

void AppCategoryDropList::add_pending_entry(const JsonRef& entry, QCheckBox* checkbox)
{
    // The PendingRows key becomes the RowPlaces key, and the append order is the display order.
    places_->append(pending_rows.append(entry, checkbox));
}

int AppCategoryDropList::waiting_rows() const
{
    return places_->waiting();
}

void AppCategoryDropList::build_pending_rows()
{
    if (places_->waiting() == 0)
        return;
    // While the list is hidden the layout is not paused and the new rows are not shown.
    const LayoutPause pause(list_layout, this);
    places_->build_all([this, &pause](int key) { return QList<QWidget*>{make_row(key, pause.showing())}; });
    rows_built();
}

void AppCategoryDropList::build_rows_in_view()
{
    if (places_->waiting() == 0 || !isVisible())
        return;
    const QWidget* viewport = watched_area_ ? watched_area_->viewport() : nullptr;
    if (!viewport) {
        build_pending_rows(); // nothing scrolls it: all of it is in view
        return;
    }
    // Only the rows that reach into the view, wherever it stands: a jump of the scroll bar
    // builds none of the rows it passes over.
    const int first_top = mapTo(viewport, QPoint(0, 0)).y() + list_layout->contentsMargins().top();
    const int margin = ROWS_BUILT_AHEAD * row_height_;
    build_places(places_->waiting_between(-first_top - margin, viewport->height() - first_top + margin));
}

void AppCategoryDropList::build_places(const std::vector<int>& places)
{
    if (places.empty())
        return;
    const LayoutPause pause(list_layout, this);
    places_->build(places, [this, &pause](int key) { return QList<QWidget*>{make_row(key, pause.showing())}; });
    rows_built();
}

AppEntryWidget* AppCategoryDropList::make_row(int key, bool show)
{
    const PendingRows::Row& pending = pending_rows.at(key);
    auto* row = new AppEntryWidget(pending.entry, image_cache_manager, this, category_title, -1, true,
                                   pending.checkbox);
    Q_EMIT row_built(row);
    if (show)
        row->show();
    return row;
}

void AppCategoryDropList::rows_built()
{
    update_entry_widgets();
    // Scroll and resize events only matter while places wait.
    if (places_->waiting() == 0)
        watch_view(false);
}

void AppCategoryDropList::update_entry_widgets()
{
    entry_widgets.clear();
    for (int place = 0; place < places_->size(); ++place) {
        if (auto* row = static_cast<AppEntryWidget*>(places_->row(place))) {
            row->index = place;
            row->category = category_title;
            entry_widgets.append(row);
        }
    }
}

void AppCategoryDropList::watch_view(bool watch)
{
    if (watched_area_) {
        // Dropping the old connection and filter first keeps a second watch_view(true) from
        // connecting twice.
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
    // The event is never consumed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void AppCategoryDropList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (places_->waiting() == 0)
        return;
    // The scroll area is looked up on the first show, when the list already sits inside it.
    if (!watched_area_)
        watch_view(true);
    build_rows_in_view_guarded();
}

void AppCategoryDropList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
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
    if (places_->waiting() == 0 || view_check_queued_)
        return;
    // The flag keeps at most one queued check pending. It is cleared before the build, so a move
    // caused by that build can queue the next one.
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
