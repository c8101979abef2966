#pragma once

#include "catalogue/jsonvalue.h"
#include "widgets/pendingrows.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppEntryWidget;
class DragAutoScroller;
class ImageCacheManager;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMoveEvent;
class QResizeEvent;
class QShowEvent;
class QCheckBox;
class QFrame;
class QMimeData;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class RowPlaces;

inline constexpr char TARNIVO_DRAG_MIME_TYPE[] = "application/x-tarnivo-app";

// The largest drag data read as a payload. An entry's category title, position and id take a
// few hundred bytes; anything far larger comes from elsewhere and is not read at all.
inline constexpr qsizetype DRAG_PAYLOAD_SIZE_LIMIT = 64 * 1024;

// The rows of one category in catalogue order; reorders them by their grips and by drops of
// the program's drag data, within the category only.
class AppCategoryDropList : public QWidget {
    Q_OBJECT

public:
    // `row_height`: the height each row takes in the list, built or not. All rows have one shape;
    // the tab builder measures it once on a stand-in row, so the room kept for a row not built
    // yet is what the row takes once built, in every list alike.
    AppCategoryDropList(const QString& category_title, int row_height, QWidget* parent = nullptr);
    ~AppCategoryDropList() override;

    QString category_title;
    // The window's tabs; only a list on one of their pages asks for a reorder.
    QPointer<QTabWidget> home_tabs;
    // Where the rows built later take their icons from; none leaves them with initials.
    ImageCacheManager* image_cache_manager = nullptr;
    // The rows built so far, in display order. Each row's `index` is its position among all
    // rows of the list, built or waiting; with every row built, its place in this list.
    QList<AppEntryWidget*> entry_widgets;
    std::optional<int> drop_index;
    AppEntryWidget* internal_drag_widget = nullptr;
    QVBoxLayout* list_layout = nullptr;
    QFrame* drop_marker = nullptr;

    // What the rows are built from. A shown list builds a row when it comes into view of its
    // page (and a little beyond), in whatever order the user gets there, keeping the room of
    // every row not built yet, so a catalogue's rows cost only their check boxes until someone
    // looks, and the page is as tall as it will be from the start.
    PendingRows pending_rows;

    void add_entry(AppEntryWidget* entry_widget);
    // Registers the row of `entry`, whose name check box `checkbox` was made with the parent
    // `pending_rows.parent_for_next_box()`; the row is built with the list's other waiting rows.
    void add_pending_entry(const JsonRef& entry, QCheckBox* checkbox);
    // How many rows are not built yet.
    int waiting_rows() const;
    // Builds every waiting row.
    void build_pending_rows();
    // Builds the waiting rows that reach into the visible part of the page, with a margin.
    void build_rows_in_view();
    bool reorder_entry(int source_index, int target_index);
    void begin_internal_drag(AppEntryWidget* entry_widget);
    void update_internal_drag(const QPoint& global_pos);
    void finish_internal_drag(const QPoint& global_pos);
    // Ends the grip's drag without a move: the marker goes, nothing is saved.
    void cancel_internal_drag();
    // The drag data of the program's own type as a JSON object, or nullptr; data larger than
    // DRAG_PAYLOAD_SIZE_LIMIT counts as none.
    static JsonRef _drag_payload(const QMimeData* mime_data);
    int _index_for_y(int y) const;
    void _show_drop_marker(int index);
    void _hide_drop_marker();
    // Whether the list stands on a page of the main window's tabs, so its positions are current.
    bool _on_main_window() const;

Q_SIGNALS:
    // A waiting row was built, before it joins the list: the tab builder hooks its menu and
    // its details.
    void row_built(AppEntryWidget* row);
    // The user moved the entry at `source_index` to the gap `target_index` (0 = before the
    // first row). The tab builder connects it to the window, which saves the new order and
    // may rebuild every tab, this list's included: the list uses nothing of itself after it.
    void reorder_requested(const QString& category_title, int source_index, int target_index);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds the waiting rows at the given positions (in display order).
    void build_places(const std::vector<int>& places);
    AppEntryWidget* make_row(int key, bool show);
    // After rows were built: the row list, the room of the others, the watch on the page.
    void rows_built();
    // Fills `entry_widgets` from the places and numbers the rows.
    void update_entry_widgets();
    // The built rows of the other lists of the page nearest above and below this list.
    std::pair<QWidget*, QWidget*> rows_around() const;
    // Starts or stops following the scrolling and resizing of the page the list stands on.
    void watch_view(bool watch);
    // Builds rows in view, reporting a row that cannot be built instead of ending the program.
    void build_rows_in_view_guarded();
    // Looks again once the layout pass that moved or resized the list is over.
    void queue_view_check();

    // Shows the marker in the gap under the pointer at `global_pos`.
    void place_marker_at(const QPoint& global_pos);

    // Scrolls the page while the grip's drag nears the edge of what is in view; made by the
    // first drag.
    DragAutoScroller* auto_scroller_ = nullptr;

    int row_height_;
    // Every row's place in the layout, built or waiting.
    std::unique_ptr<RowPlaces> places_;
    QPointer<QScrollArea> watched_area_;
    bool view_check_queued_ = false;

    // The payload of the drag over the list, read when the drag enters and kept for its moves
    // and its drop: the data of a drag does not change, and another application's data would
    // be fetched and parsed anew on every read.
    JsonRef payload_of_drag(const QMimeData* mime_data);

    QPointer<const QMimeData> payload_source_;
    JsonRef payload_;
};
