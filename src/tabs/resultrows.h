#pragma once

#include "catalogue/cataloguesearch.h"
#include "widgets/pendingrows.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class AppEntryWidget;
class ImageCacheManager;
class QCheckBox;
class QEvent;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class RowPlaces;

// The rows of the search results. Every result's name check box is made when the search runs,
// so its link to the tab row, its mark and its row menu are in place at once; the rows
// themselves, with the header of each category, are built as they come into view of the
// results' scroll area (and a little beyond), wherever the view is moved to, and the room of
// the others is kept free where they will stand, so the scroll bar tells the truth from the
// start. A search with thousands of hits thus costs its check boxes and a page of rows, and so
// does a jump to its end.
class ResultRows : public QObject {
    Q_OBJECT

public:
    // `layout` is the layout of the scroll area's widget; the rows are built into it, each
    // `row_height` tall (all rows have one shape, measured on a stand-in row). The rows watch
    // the area's viewport and widget, so they must be deleted before the area starts to go: its
    // teardown still sends those widgets events.
    ResultRows(QScrollArea* area, QVBoxLayout* layout, int row_height, ImageCacheManager* image_cache_manager,
               QObject* parent = nullptr);
    ~ResultRows() override;

    // Forgets the results still waiting, with their room in the layout, and releases their
    // check boxes. The built rows and headers are the layout's to empty.
    void reset();
    // The parent for the check box of the next result: a widget outside every window, never
    // shown. The row adopts the box when it is built.
    QWidget* parent_for_next_box();
    // Registers the next result; `checkbox` was made with parent_for_next_box().
    void append(const SearchHit& hit, QCheckBox* checkbox);
    // Builds the waiting results that reach into the visible part of the view, with a margin.
    // Nothing while the view is hidden.
    void build_in_view();
    int waiting() const;

Q_SIGNALS:
    // A result row was built, before it joins the view: the window hooks its details.
    void row_built(AppEntryWidget* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Result {
        SearchHit hit;
        bool opens_category = false; // the first result of its category, under a header
        int header_height = 0;       // of that header
    };

    // The header (for the first of its category) and the row of the result `key`.
    QList<QWidget*> make_result(int key, bool show);
    QLabel* make_header(const QString& category, QWidget* parent) const;
    // The height the header of `category` takes in the layout, measured before it is built: a
    // title in another script may be drawn in a taller font.
    int header_height(const QString& category);
    int height_of(int key) const;
    // Builds rows in view, reporting a row that cannot be built instead of ending the program.
    void build_in_view_guarded();

    QScrollArea* area_;
    QVBoxLayout* layout_;
    ImageCacheManager* image_cache_manager_;
    // Both by key: a result's key is its position among the results.
    std::unique_ptr<PendingRows> boxes_;
    std::vector<Result> results_;
    std::optional<QString> last_category_;
    std::unique_ptr<RowPlaces> places_;
    const int row_height_;
    // A header never shown and outside the layout, styled as the shown ones are; it measures
    // each title. Owned by the area.
    QLabel* header_stand_in_ = nullptr;
    QHash<QString, int> header_heights_; // by title, for one search
};
