#pragma once

#include "catalogue/jsonvalue.h"

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QWidget;

// Where a row at `source` lands when it is moved to the gap `gap` of a list of `count` rows
// (the gap is clamped to 0..count first), or nothing when the move leaves the order as it is.
std::optional<int> moved_row_position(int source, int gap, int count);

// The height of an application row as a layout last placed one (all rows have one shape), or
// the row's minimum height until then.
int placed_row_height();

// How far below the visible part of a page rows are built ahead, in rows.
inline constexpr int ROWS_BUILT_AHEAD = 3;

// The rows of a category list that are not built yet. Each waits as its entry and the name
// check box that already stands for it in the window's registry, so its mark is counted,
// saved, restored and installed before anyone has seen the row; the row adopts the box when
// it is built.
class PendingRows {
public:
    struct Row {
        JsonRef entry;
        QCheckBox* checkbox = nullptr;
    };

    PendingRows();
    ~PendingRows();
    PendingRows(const PendingRows&) = delete;
    PendingRows& operator=(const PendingRows&) = delete;

    // The parent for the next waiting check box: a widget outside every window, never shown,
    // so that showing the window does not style the boxes. The boxes are spread over small
    // parents: unticking a box makes Qt look through all buttons of its parent (for an
    // exclusive group), so one parent for a long list's boxes made a clear of them quadratic.
    // Every box no row adopted is released with the rows.
    QWidget* parent_for_next_box();
    void append(const JsonRef& entry, QCheckBox* checkbox);
    bool empty() const { return rows_.empty(); }
    int size() const { return static_cast<int>(rows_.size()); }
    // Moves a waiting row as a built list moves its row widget; false when nothing moves.
    bool move(int source, int gap);
    // Hands the first `count` rows (all when count < 0) over in display order and forgets them.
    std::vector<Row> take(int count = -1);
    // Forgets every waiting row; their boxes are deleted once control is back in the event loop.
    void release_later();

private:
    std::unique_ptr<QWidget> holder_;
    QWidget* group_ = nullptr;
    int boxes_in_group_ = 0;
    std::vector<Row> rows_;
};
