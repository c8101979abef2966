/*
 * Lays out a long list of rows in a vertical layout while most of them are still unbuilt. Each
 * place holds a key and is either built, with its first and last widget, or waiting, sharing a
 * fixed-height spacer with the neighbouring waiting places of its stretch. Building splits a
 * stretch so the place starts one, puts the widgets at the spacer's index and shrinks or removes
 * the spacer. Moving, gap lookup and layout indexes all walk places_ in display order. The waiting
 * count, the spacers and the room pointers are kept in step by every change.
 */
#include "widgets/rowplaces.h"

#include "widgets/rowbuilding.h"

#include <QBoxLayout>
#include <QSpacerItem>
#include <QWidget>

#include <set>
#include <tuple>
#include <utility>

RowPlaces::RowPlaces(QBoxLayout* layout, HeightOf height_of)
    : layout_(layout)
    , height_of_(std::move(height_of))
{
}

// The spacers belong to the layout once they are in it.
RowPlaces::~RowPlaces() = default;

void RowPlaces::append(int key)
{
    Place place;
    place.key = key;
    ++waiting_;
    // When the last place waits, the new one joins its stretch: a 120-pixel spacer for three
    // 40-pixel rows grows to 160.
    if (!places_.empty() && places_.back().room) {
        place.room = places_.back().room;
        places_.push_back(place);
        set_room_height(place.room, place.room->sizeHint().height() + height_of_(key));
        return;
    }
    // The index is taken before the push, while the last place is still the previous one.
    const int spot = layout_index(size());
    places_.push_back(place);
    new_room(size() - 1, size() - 1, spot);
}

// A built place does not count as waiting and has no room; its row is both its top and its bottom.
void RowPlaces::append_built(int key, QWidget* row)
{
    const int spot = layout_index(size());
    Place place;
    place.key = key;
    place.top = row;
    place.bottom = row;
    places_.push_back(place);
    layout_->insertWidget(spot, row);
}

void RowPlaces::clear()
{
    // Many places share one spacer, so each spacer is collected once before it is removed and
    // deleted.
    std::set<QSpacerItem*> rooms;
    for (const Place& place : places_) {
        if (place.room)
            rooms.insert(place.room);
    }
    for (QSpacerItem* room : rooms) {
        layout_->removeItem(room);
        delete room;
    }
    places_.clear();
    waiting_ = 0;
}

std::vector<int> RowPlaces::waiting_between(int top, int bottom) const
{
    std::vector<int> found;
    int y = 0;
    // The loop stops once y reaches bottom. With 40-pixel rows, top 50 and bottom 130, place 0
    // (0–40) is skipped, places 1, 2 and 3 are found, and then y is 160.
    for (int place = 0; place < size() && y < bottom; ++place) {
        const int height = height_of_(places_[place].key);
        if (!is_built(place) && y + height > top)
            found.push_back(place);
        y += height;
    }
    return found;
}

void RowPlaces::build(const std::vector<int>& places, const Make& make)
{
    for (const int place : places) {
        // Built places are skipped, so asking for the same places again costs nothing.
        if (!is_built(place))
            build_one(place, make);
    }
}

void RowPlaces::build_all(const Make& make)
{
    for (int place = 0; place < size(); ++place) {
        if (!is_built(place))
            build_one(place, make);
    }
}

void RowPlaces::build_one(int place, const Make& make)
{
    // Made before the layout changes: an entry that cannot be built leaves its room as it was.
    const QList<QWidget*> widgets = make(places_[place].key);
    if (widgets.isEmpty())
        return;
    // The place begins its stretch; its widgets go above the room of the rest of it.
    split_before(place);
    QSpacerItem* room = places_[place].room;
    int spot = layout_->indexOf(room);
    // After split_before the place begins its stretch, so if it also ends it, it is alone and the
    // spacer goes.
    if (stretch_of(place).second == place) {
        layout_->removeItem(room);
        delete room;
    } else {
        set_room_height(room, room->sizeHint().height() - height_of_(places_[place].key));
    }
    // The widgets take the spacer's old index, which puts them above the spacer of the rest of the
    // stretch.
    for (QWidget* widget : widgets)
        layout_->insertWidget(spot++, widget);
    Place& built = places_[place];
    built.room = nullptr;
    built.top = widgets.first();
    built.bottom = widgets.last();
    --waiting_;
    QWidget* above = built_row_before(place);
    // A built row above is preferred; rows_around_ is asked only when no place is built yet.
    QWidget* below = above ? nullptr : built_row_after(place);
    if (!above && !below && rows_around_)
        std::tie(above, below) = rows_around_();
    keep_tab_order(built.bottom, above, below);
}

QWidget* RowPlaces::built_row_before(int place) const
{
    while (--place >= 0) {
        if (places_[place].bottom)
            return places_[place].bottom;
    }
    return nullptr;
}

QWidget* RowPlaces::built_row_after(int place) const
{
    while (++place < size()) {
        if (places_[place].bottom)
            return places_[place].bottom;
    }
    return nullptr;
}

int RowPlaces::gap_at(int y) const
{
    const QSpacerItem* stretch = nullptr;
    int stretch_y = 0; // the top of the next waiting place of `stretch`
    for (int place = 0; place < size(); ++place) {
        const Place& at = places_[place];
        double middle = 0;
        if (at.bottom) {
            // A built place's middle comes from its widgets: from the top of the first to the
            // bottom of the last.
            middle = at.top->y() + (at.bottom->geometry().bottom() + 1 - at.top->y()) / 2.0;
        } else {
            // Waiting places of one stretch stack from the top of their spacer, so stretch_y
            // restarts at each new spacer.
            if (at.room != stretch) {
                stretch = at.room;
                stretch_y = at.room->geometry().top();
            }
            const int height = height_of_(at.key);
            middle = stretch_y + height / 2.0;
            stretch_y += height;
        }
        // With rows of 40 starting at 0, y 50 lies above the middle of place 1 (60), so the gap is
        // 1.
        if (middle > y)
            return place;
    }
    return size();
}

int RowPlaces::layout_index(int place)
{
    if (place >= size()) {
        // With no places, the index is the end of the layout.
        if (places_.empty())
            return layout_->count();
        const Place& last = places_.back();
        return (last.bottom ? layout_->indexOf(last.bottom) : layout_->indexOf(last.room)) + 1;
    }
    split_before(place);
    const Place& at = places_[place];
    return at.top ? layout_->indexOf(at.top) : layout_->indexOf(at.room);
}

void RowPlaces::split_before(int place)
{
    // Nothing is split when the place is built, is the first place, or already begins its stretch
    // because the place above has another room.
    if (is_built(place) || place == 0 || places_[place - 1].room != places_[place].room)
        return;
    const auto [first, last] = stretch_of(place);
    QSpacerItem* room = places_[place].room;
    const int spot = layout_->indexOf(room);
    // The smaller part gets the new spacer.
    if (place - first <= last - place) {
        new_room(first, place - 1, spot);
        set_room_height(room, height_between(place, last));
    } else {
        new_room(place, last, spot + 1);
        set_room_height(room, height_between(first, place - 1));
    }
}

void RowPlaces::move(int source, int position)
{
    // The place is copied, because erasing it comes next.
    Place moving = places_[source];
    if (moving.bottom) {
        QList<QWidget*> widgets;
        // The widgets of the place run from top through bottom in the layout; items between them
        // that are not widgets stay where they are.
        for (int item = layout_->indexOf(moving.top); item >= 0 && item < layout_->count(); ++item) {
            QWidget* widget = layout_->itemAt(item)->widget();
            if (widget)
                widgets.append(widget);
            if (widget == moving.bottom)
                break;
        }
        for (QWidget* widget : std::as_const(widgets))
            layout_->removeWidget(widget);
        // The place is erased before layout_index, because position is counted with the moving
        // place out.
        places_.erase(places_.begin() + source);
        int spot = layout_index(position);
        places_.insert(places_.begin() + position, moving);
        for (QWidget* widget : std::as_const(widgets))
            layout_->insertWidget(spot++, widget);
        return;
    }
    const int height = height_of_(moving.key);
    const auto [first, last] = stretch_of(source);
    // Alone in its stretch, the place takes its spacer out with it.
    if (first == last) {
        layout_->removeItem(moving.room);
        delete moving.room;
    } else {
        set_room_height(moving.room, moving.room->sizeHint().height() - height);
    }
    places_.erase(places_.begin() + source);
    // Into a neighbouring stretch when there is one, else a room of its own.
    QSpacerItem* neighbour = nullptr;
    // The stretch above is joined first, then the one below.
    if (position > 0 && places_[position - 1].room)
        neighbour = places_[position - 1].room;
    else if (position < size() && places_[position].room)
        neighbour = places_[position].room;
    if (neighbour) {
        moving.room = neighbour;
        places_.insert(places_.begin() + position, moving);
        set_room_height(neighbour, neighbour->sizeHint().height() + height);
        return;
    }
    // With position at size(), the new spacer goes right after the last place.
    const int spot = layout_index(position);
    moving.room = nullptr;
    places_.insert(places_.begin() + position, moving);
    new_room(position, position, spot);
}

std::pair<int, int> RowPlaces::stretch_of(int place) const
{
    const QSpacerItem* room = places_[place].room;
    int first = place;
    while (first > 0 && places_[first - 1].room == room)
        --first;
    int last = place;
    while (last + 1 < size() && places_[last + 1].room == room)
        ++last;
    return {first, last};
}

int RowPlaces::height_between(int first, int last) const
{
    int height = 0;
    for (int place = first; place <= last; ++place)
        height += height_of_(places_[place].key);
    return height;
}

void RowPlaces::new_room(int first, int last, int spot)
{
    // The spacer has fixed height, so the layout gives it exactly the sum of its places' heights.
    auto* room = new QSpacerItem(0, height_between(first, last), QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout_->insertItem(spot, room);
    for (int place = first; place <= last; ++place)
        places_[place].room = room;
}

void RowPlaces::set_room_height(QSpacerItem* room, int height)
{
    // An unchanged height skips invalidating the layout.
    if (room->sizeHint().height() == height)
        return;
    room->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Invalidating makes the layout read the spacer's new size hint on its next pass.
    layout_->invalidate();
}
