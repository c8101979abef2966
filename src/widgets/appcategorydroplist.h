#pragma once

#include "catalogue/jsonvalue.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppEntryWidget;
class AppInstaller;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QMimeData;
class QVBoxLayout;

inline constexpr char TARNIVO_DRAG_MIME_TYPE[] = "application/x-tarnivo-app";

// The largest drag data read as a payload. An entry's category title, position and id take a
// few hundred bytes; anything far larger comes from elsewhere and is not read at all.
inline constexpr qsizetype DRAG_PAYLOAD_SIZE_LIMIT = 64 * 1024;

// The rows of one category in catalogue order; reorders them by their grips and by drops of
// the program's drag data, within the category only.
class AppCategoryDropList : public QWidget {
    Q_OBJECT

public:
    AppCategoryDropList(AppInstaller* main_window, const QString& category_title, QWidget* parent = nullptr);

    AppInstaller* main_window;
    QString category_title;
    QList<AppEntryWidget*> entry_widgets;
    std::optional<int> drop_index;
    AppEntryWidget* internal_drag_widget = nullptr;
    QVBoxLayout* list_layout = nullptr;
    QFrame* drop_marker = nullptr;

    void add_entry(AppEntryWidget* entry_widget);
    bool reorder_entry(int source_index, int target_index);
    void begin_internal_drag(AppEntryWidget* entry_widget);
    void update_internal_drag(const QPoint& global_pos);
    void finish_internal_drag(const QPoint& global_pos);
    // The drag data of the program's own type as a JSON object, or nullptr; data larger than
    // DRAG_PAYLOAD_SIZE_LIMIT counts as none.
    static JsonRef _drag_payload(const QMimeData* mime_data);
    int _index_for_y(int y) const;
    void _show_drop_marker(int index);
    void _hide_drop_marker();
    // Whether the list stands on a page of the main window's tabs, so its positions are current.
    bool _on_main_window() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The payload of the drag over the list, read when the drag enters and kept for its moves
    // and its drop: the data of a drag does not change, and another application's data would
    // be fetched and parsed anew on every read.
    JsonRef payload_of_drag(const QMimeData* mime_data);

    QPointer<const QMimeData> payload_source_;
    JsonRef payload_;
};
