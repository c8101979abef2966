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

// How far above and below the visible part of a page rows are built ahead, in rows.
inline constexpr int ROWS_BUILT_AHEAD = 3;

// What the rows of a list are built from: each entry with the name check box that stands for it
// in the window's registry from the start, so its mark is counted, saved, restored and
// installed before anyone has seen the row; the row adopts the box when it is built. A row is
// found by the key append() gave it, whatever order the rows are built in.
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
    // Registers a row; returns its key.
    int append(const JsonRef& entry, QCheckBox* checkbox);
    const Row& at(int key) const { return rows_[key]; }
    int size() const { return static_cast<int>(rows_.size()); }
    // Forgets every row; the boxes no row adopted are deleted once control is back in the
    // event loop.
    void release_later();

private:
    std::unique_ptr<QWidget> holder_;
    QWidget* group_ = nullptr;
    int boxes_in_group_ = 0;
    std::vector<Row> rows_;
};
