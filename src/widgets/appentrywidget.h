#pragma once

#include "catalogue/jsonvalue.h"
#include "widgets/linelimitedlabel.h"

#include <QString>
#include <QWidget>

#include <optional>

class DragHandle;
class ImageCacheManager;
class QCheckBox;
class QLabel;
class QToolButton;
class SelectionBadge;

// The row of one catalogue entry: grip, selection badge, name as check box, icon,
// description and homepage button. It holds the catalogue's own record.
class AppEntryWidget : public QWidget {
    Q_OBJECT

public:
    // `adopted_checkbox`: the row's name check box made beforehand with make_checkbox; the row
    // makes its own when none is given.
    AppEntryWidget(const JsonRef& action, ImageCacheManager* image_cache_manager, QWidget* parent = nullptr,
                   const std::optional<QString>& category = std::nullopt, int index = -1,
                   bool reorder_enabled = false, QCheckBox* adopted_checkbox = nullptr);

    // The name check box of a row for `action`, with the mark of the entry's `default` and the
    // entry as its property `action`. Throws MissingKeyError, before making anything, when the
    // entry has no `text`.
    static QCheckBox* make_checkbox(const JsonRef& action, QWidget* parent);

    // The smallest size of a row with its grip, measured on a stand-in row styled as a child
    // of `styled_parent`: the columns of a row have fixed widths but for the description,
    // which wraps, so a list can take the width before any of its rows is built.
    static QSize minimum_row_size(QWidget* styled_parent);

    JsonRef action;
    ImageCacheManager* image_cache_manager;
    std::optional<QString> category;
    int index;
    bool reorder_enabled;
    DragHandle* drag_handle = nullptr;
    SelectionBadge* selection_badge = nullptr;
    bool bulk_selectable = false;
    QCheckBox* checkbox = nullptr;
    QLabel* row_icon = nullptr;
    LineLimitedLabel* description_label = nullptr;
    QToolButton* homepage_button = nullptr;

    void on_icon_ready(const QString& app_id, const QString& image_path);
    void _load_row_icon();
    void set_row_icon(const QString& image_path);
    static QString _initials(const QString& text);
    QString _elided_name(const QString& text) const;
    void _sync_selection_badge(bool checked);
    void checkbox_toggle_from_badge();
    void open_homepage();
    void _notify_details_panel(const QString& image_path = QString());
    void _set_hovered(bool hovered);
    static void _refresh_style(QWidget* widget);
    void _set_accessible_names(const QString& name);

Q_SIGNALS:
    // The pointer rests on the row; `image_path` is its icon once that is known. The tab
    // builder shows the entry in the window's details panel.
    void details_requested(const JsonRef& action, const QString& image_path);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The row that holds a check box of the application tabs, or nullptr.
AppEntryWidget* row_of(QCheckBox* checkbox);
