#include "widgets/pendingrows.h"

#include <QCheckBox>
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
