#include "widgets/appcategorydroplist.h"

#include "catalogue/jsonreader.h"
#include "widgets/appentrywidget.h"
#include "widgets/dragautoscroller.h"
#include "widgets/enclosingscrollarea.h"
#include "widgets/rowbuilding.h"
#include "widgets/rowplaces.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int saturated_int(double value)
{
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The payload's `index` as a whole number: -1 when absent, nullopt when it cannot be read
// as one. Numbers beyond the range of int saturate, which is out of range for any list.
std::optional<int> payload_index(const JsonRef& payload)
{
    const JsonRef value = payload->get("index");
    if (!value)
        return -1;
    switch (value->type()) {
    case JsonValue::Type::Bool:
        return value->as_bool() ? 1 : 0;
    case JsonValue::Type::Number:
        if (value->number_is_integer())
            return saturated_int(static_cast<double>(value->as_integer()));
        return saturated_int(std::trunc(value->as_double()));
    case JsonValue::Type::String: {
        static const QRegularExpression whole_number(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = value->as_qstring().trimmed();
        if (!whole_number.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (!ok) // more digits than fit: far out of range either way
            return text.startsWith(u'-') ? INT_MIN : INT_MAX;
        return saturated_int(static_cast<double>(number));
    }
    default:
        return std::nullopt;
    }
}

} // namespace

AppCategoryDropList::AppCategoryDropList(const QString& category_title, int row_height, QWidget* parent)
    : QWidget(parent)
    , category_title(category_title)
    , row_height_(row_height)
{
    list_layout = new QVBoxLayout(this);
    list_layout->setSpacing(0);
    list_layout->setContentsMargins(8, 12, 8, 8);

    drop_marker = new QFrame(this);
    drop_marker->setFixedHeight(3);
    drop_marker->setStyleSheet(QStringLiteral("background-color:#ff1e1e;border:0;"));
    drop_marker->hide();

    places_ = std::make_unique<RowPlaces>(list_layout, [this](int) { return row_height_; });
    places_->set_rows_around([this] { return rows_around(); });

    setAcceptDrops(true);
}

AppCategoryDropList::~AppCategoryDropList() = default;

std::pair<QWidget*, QWidget*> AppCategoryDropList::rows_around() const
{
    const QScrollArea* area = enclosing_scroll_area(this);
    if (!area)
        return {nullptr, nullptr};
    // The lists of the page in display order, as the tab builder adds them.
    const QList<AppCategoryDropList*> lists = area->widget()->findChildren<AppCategoryDropList*>();
    QWidget* above = nullptr;
    bool past_this = false;
    for (const AppCategoryDropList* list : lists) {
        if (list == this) {
            past_this = true;
        } else if (!list->entry_widgets.isEmpty()) {
            if (past_this)
                return {above, list->entry_widgets.first()};
            above = list->entry_widgets.last();
        }
    }
    return {above, nullptr};
}

void AppCategoryDropList::add_entry(AppEntryWidget* entry_widget)
{
    entry_widgets.append(entry_widget);
    places_->append_built(-1, entry_widget);
}

bool AppCategoryDropList::reorder_entry(int source_index, int target_index)
{
    const std::optional<int> placed = moved_row_position(source_index, target_index, places_->size());
    if (!placed)
        return false;
    // A row moves with its widget or, not built yet, with its room.
    places_->move(source_index, *placed);
    update_entry_widgets();
    queue_view_check(); // a row not built may have moved into view
    return true;
}

void AppCategoryDropList::begin_internal_drag(AppEntryWidget* entry_widget)
{
    if (!entry_widgets.contains(entry_widget))
        return;
    if (!auto_scroller_) { // made by the first drag: most lists never see one
        auto_scroller_ = new DragAutoScroller(this);
        // The rows slide under a resting pointer: the marker follows to the gap now under it.
        connect(auto_scroller_, &DragAutoScroller::scrolled, this, [this](const QPoint& global_pos) {
            if (internal_drag_widget)
                place_marker_at(global_pos);
        });
    }
    internal_drag_widget = entry_widget;
    drop_index = entry_widget->index;
    _show_drop_marker(entry_widget->index);
}

void AppCategoryDropList::update_internal_drag(const QPoint& global_pos)
{
    if (!internal_drag_widget)
        return;
    place_marker_at(global_pos);
    auto_scroller_->follow(global_pos); // made with the drag
}

void AppCategoryDropList::place_marker_at(const QPoint& global_pos)
{
    drop_index = _index_for_y(mapFromGlobal(global_pos).y());
    _show_drop_marker(*drop_index);
}

void AppCategoryDropList::cancel_internal_drag()
{
    if (auto_scroller_)
        auto_scroller_->stop();
    internal_drag_widget = nullptr;
    _hide_drop_marker();
}

void AppCategoryDropList::finish_internal_drag(const QPoint& global_pos)
{
    if (auto_scroller_)
        auto_scroller_->stop();
    if (!internal_drag_widget) {
        _hide_drop_marker();
        return;
    }
    // Taken while the marker still stands, from the same geometry the user saw.
    const int target = _index_for_y(mapFromGlobal(global_pos).y());
    const int source = internal_drag_widget->index;
    internal_drag_widget = nullptr;
    _hide_drop_marker();
    if (!_on_main_window())
        return;
    // May rebuild every tab, this list's included: nothing of this list is used afterwards.
    Q_EMIT reorder_requested(category_title, source, target);
}

JsonRef AppCategoryDropList::_drag_payload(const QMimeData* mime_data)
{
    const QString type = QString::fromLatin1(TARNIVO_DRAG_MIME_TYPE);
    if (!mime_data || !mime_data->hasFormat(type))
        return nullptr;
    const QByteArray bytes = mime_data->data(type);
    if (bytes.size() > DRAG_PAYLOAD_SIZE_LIMIT)
        return nullptr;
    JsonRef payload;
    try {
        payload = parse_json(bytes); // strict UTF-8, no byte-order mark
    } catch (const JsonError&) {
        return nullptr;
    }
    // An empty object carries nothing to move and counts as no payload.
    if (!payload->is_object() || payload->members().empty())
        return nullptr;
    return payload;
}

int AppCategoryDropList::_index_for_y(int y) const
{
    // Over rows not built yet as well: each has its room where it will stand.
    return places_->gap_at(y);
}

void AppCategoryDropList::_show_drop_marker(int index)
{
    if (drop_marker->parentWidget() != this)
        drop_marker->setParent(this);
    if (list_layout->indexOf(drop_marker) >= 0)
        list_layout->removeWidget(drop_marker);
    index = std::clamp(index, 0, places_->size());
    // The marker stands just above the row of the gap, which is built for it.
    if (index < places_->size() && !places_->is_built(index))
        build_reporting_failure(QStringLiteral("Liste ") + category_title, [this, index] { build_places({index}); });
    list_layout->insertWidget(places_->layout_index(index), drop_marker);
    drop_marker->show();
}

void AppCategoryDropList::_hide_drop_marker()
{
    drop_index.reset();
    if (list_layout->indexOf(drop_marker) >= 0)
        list_layout->removeWidget(drop_marker);
    drop_marker->hide();
}

namespace {

bool payload_matches(const JsonRef& payload, const QString& category_title)
{
    return payload && payload->string_member("category") == category_title;
}

} // namespace

JsonRef AppCategoryDropList::payload_of_drag(const QMimeData* mime_data)
{
    if (!mime_data || payload_source_ != mime_data) {
        payload_ = _drag_payload(mime_data);
        payload_source_ = mime_data;
    }
    return payload_;
}

void AppCategoryDropList::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drag enters first: its data is read anew, also when it comes in the object of an
    // earlier drag.
    payload_source_.clear();
    const JsonRef payload = payload_of_drag(event->mimeData());
    if (payload)
        event->acceptProposedAction();
    else
        event->ignore();
}

void AppCategoryDropList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!payload_matches(payload_of_drag(event->mimeData()), category_title)) {
        _hide_drop_marker();
        event->ignore();
        return;
    }
    drop_index = _index_for_y(event->position().toPoint().y());
    _show_drop_marker(*drop_index);
    event->acceptProposedAction();
}

void AppCategoryDropList::dragLeaveEvent(QDragLeaveEvent* event)
{
    _hide_drop_marker();
    QWidget::dragLeaveEvent(event);
}

void AppCategoryDropList::dropEvent(QDropEvent* event)
{
    const JsonRef payload = payload_of_drag(event->mimeData());
    const std::optional<int> target = drop_index; // the gap of the last accepted move
    _hide_drop_marker();
    if (!target || !payload_matches(payload, category_title)) {
        event->ignore();
        return;
    }
    const std::optional<int> source = payload_index(payload);
    if (!source || !_on_main_window()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // May rebuild every tab, this list's included: nothing of this list is used afterwards.
    Q_EMIT reorder_requested(category_title, *source, *target);
}

bool AppCategoryDropList::_on_main_window() const
{
    // A list whose page a rebuild has taken off the tabs is released only once the event loop
    // runs; a drag that ends on it meanwhile would address entries by positions of an old build.
    if (!home_tabs)
        return false;
    for (const QWidget* widget = this; widget; widget = widget->parentWidget()) {
        if (home_tabs->indexOf(const_cast<QWidget*>(widget)) >= 0)
            return true;
    }
    return false;
}
