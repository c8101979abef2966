#pragma once

#include <QList>

#include <functional>
#include <utility>
#include <vector>

class QBoxLayout;
class QSpacerItem;
class QWidget;

// The places of a long run of rows in a vertical layout, each row built or still waiting. A
// waiting row keeps its room: every stretch of waiting rows stands in the layout as one spacer
// as tall as they will be, so the page has its full height and its scroll bar its full range
// before a row is built, and a row built anywhere (out of order, after a jump of the scroll
// bar) takes the room kept for it and moves nothing else.
//
// A place carries a key, the owner's handle on what the row is built from; the owner gives
// the height of each place by its key: what the row takes once built, the same for as long as
// the place waits. The places keep to themselves in the layout: other items may stand before,
// after or between them (a drop marker, a closing stretch).
class RowPlaces {
public:
    using HeightOf = std::function<int(int key)>;
    // Makes the widgets of the place with `key`, top to bottom; their parent is the layout's.
    using Make = std::function<QList<QWidget*>(int key)>;

    // The built rows next to the places from outside: the last one above the first place and
    // the first one below the last, either nullptr.
    using RowsAround = std::function<std::pair<QWidget*, QWidget*>()>;

    RowPlaces(QBoxLayout* layout, HeightOf height_of);
    ~RowPlaces();
    RowPlaces(const RowPlaces&) = delete;
    RowPlaces& operator=(const RowPlaces&) = delete;

    // Adds a waiting place for `key` after the last place.
    void append(int key);
    // Adds a place for `key` after the last place, built already as `row`.
    void append_built(int key, QWidget* row);
    // Forgets every place; the room of the waiting ones leaves the layout. Built widgets stay
    // where they are, the owner's to release.
    void clear();

    int size() const { return static_cast<int>(places_.size()); }
    int waiting() const { return waiting_; }
    int key(int place) const { return places_[place].key; }
    bool is_built(int place) const { return places_[place].bottom != nullptr; }
    // The last widget of a built place (its row), or nullptr.
    QWidget* row(int place) const { return places_[place].bottom; }

    // The waiting places whose room reaches into [top, bottom), in pixels from the top of the
    // first place, in display order.
    std::vector<int> waiting_between(int top, int bottom) const;
    // Builds the waiting ones of `places` (in display order) with `make`, each into its room.
    void build(const std::vector<int>& places, const Make& make);
    // Builds every waiting place.
    void build_all(const Make& make);

    // The gap (0 = before the first place, size() = after the last) nearest above `y`, a
    // position of the layout's widget: the first place whose middle lies below it.
    int gap_at(int y) const;
    // Where place `place` begins in the layout, or the index right after the last place for
    // size(); a waiting place in the middle of its stretch gets a spacer of its own first.
    int layout_index(int place);
    // Moves the place at `source` to `position`, counted once it is out; its widgets or its
    // room go with it.
    void move(int source, int position);
    // Where the first row built among the places joins the tab order; without it, at the end.
    void set_rows_around(RowsAround rows_around) { rows_around_ = std::move(rows_around); }

private:
    struct Place {
        int key = 0;
        QSpacerItem* room = nullptr; // the spacer of its waiting stretch
        QWidget* top = nullptr;      // built: its first and its last widget
        QWidget* bottom = nullptr;
    };

    // The first and the last place of the waiting stretch that holds `place`.
    std::pair<int, int> stretch_of(int place) const;
    int height_between(int first, int last) const;
    // Gives the places first..last a spacer of their own, put in at layout index `spot`.
    void new_room(int first, int last, int spot);
    void set_room_height(QSpacerItem* room, int height);
    void build_one(int place, const Make& make);
    QWidget* built_row_before(int place) const;
    QWidget* built_row_after(int place) const;
    // Splits the waiting stretch that holds `place` so that the place begins one.
    void split_before(int place);

    QBoxLayout* layout_;
    HeightOf height_of_;
    RowsAround rows_around_;
    std::vector<Place> places_;
    int waiting_ = 0;
};
