#include "tabs/resultrows.h"

#include "widgets/appentrywidget.h"
#include "widgets/rowbuilding.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The height a vertical layout gives the widget when it has no room to spare.
int laid_out_height(QWidget* widget)
{
    widget->ensurePolished(); // the style sheets set margins and fonts
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize()).height();
}

} // namespace

ResultRows::ResultRows(QScrollArea* area, QVBoxLayout* layout, ImageCacheManager* image_cache_manager,
                       QObject* parent)
    : QObject(parent)
    , area_(area)
    , layout_(layout)
    , image_cache_manager_(image_cache_manager)
    , boxes_(std::make_unique<PendingRows>())
{
    connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ResultRows::build_in_view_guarded);
    area_->viewport()->installEventFilter(this); // the window grew
    area_->widget()->installEventFilter(this);   // the view came back on screen
}

ResultRows::~ResultRows() = default;

void ResultRows::reset()
{
    waiting_.clear();
    last_category_.reset();
    boxes_->release_later(); // no row adopted them; released as the built rows are
    drop_space(layout_, space_);
    built_height_ = layout_->contentsMargins().top();
    row_height_ = 0; // measured again: the style may have changed
}

QWidget* ResultRows::parent_for_next_box()
{
    return boxes_->parent_for_next_box();
}

void ResultRows::append(const SearchHit& hit, QCheckBox* checkbox)
{
    const bool opens_category = hit.category != last_category_;
    last_category_ = hit.category;
    boxes_->append(hit.entry, checkbox);
    waiting_.push_back(Waiting{hit, opens_category});
}

void ResultRows::build_in_view()
{
    if (waiting_.empty() || !area_->isVisible())
        return;
    const int scrolled_off = -area_->widget()->y();
    const int row_height = row_height_ > 0 ? row_height_ : placed_row_height();
    const int reach = scrolled_off + area_->viewport()->height() + ROWS_BUILT_AHEAD * row_height;
    int count = 0;
    for (int top = built_height_; top < reach && count < waiting(); ++count)
        top += height_of(waiting_[count]);
    build_next(count);
}

void ResultRows::build_next(int count)
{
    if (count == 0)
        return;
    const std::vector<PendingRows::Row> boxes = boxes_->take(count);
    const std::vector<Waiting> results(waiting_.begin(), waiting_.begin() + count);
    waiting_.erase(waiting_.begin(), waiting_.begin() + count);
    QWidget* container = area_->widget();
    int spot = space_ ? layout_->indexOf(space_) : layout_->count();
    // The room of the results goes before they come, so the view never asks for more height
    // than it will have; with the layout off while they come, it is laid out once for all.
    update_space();
    const LayoutPause pause(layout_, container);
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].opens_category) {
            QLabel* header = make_header(results[i].hit.category);
            layout_->insertWidget(spot++, header);
            header_height_ = laid_out_height(header);
            built_height_ += header_height_;
            if (pause.showing())
                header->show();
        }
        auto* row = new AppEntryWidget(results[i].hit.entry, image_cache_manager_, container, std::nullopt, -1,
                                       false, boxes[i].checkbox);
        Q_EMIT row_built(row);
        layout_->insertWidget(spot++, row);
        if (row_height_ == 0)
            row_height_ = laid_out_height(row);
        built_height_ += row_height_;
        if (pause.showing())
            row->show();
    }
    update_space(); // now with the heights of what was built
}

QLabel* ResultRows::make_header(const QString& category)
{
    auto* header = new QLabel(QStringLiteral("--- %1 ---").arg(category), area_->widget());
    header->setTextFormat(Qt::PlainText); // a catalogue title, never markup
    header->setObjectName(QStringLiteral("SearchResultHeader")); // its colour comes with the look
    header->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 10px;"));
    return header;
}

int ResultRows::height_of(const Waiting& result) const
{
    return (result.opens_category ? header_height_ : 0) + (row_height_ > 0 ? row_height_ : placed_row_height());
}

void ResultRows::update_space()
{
    if (waiting_.empty()) {
        drop_space(layout_, space_);
        return;
    }
    int height = 0;
    for (const Waiting& result : waiting_)
        height += height_of(result);
    keep_space(layout_, space_, height);
}

bool ResultRows::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == area_->viewport() && event->type() == QEvent::Resize) ||
        (watched == area_->widget() && event->type() == QEvent::Show))
        build_in_view_guarded();
    return QObject::eventFilter(watched, event);
}

void ResultRows::build_in_view_guarded()
{
    // The entries were read when the search ran; one changed since must not end the program
    // from here.
    build_reporting_failure(QStringLiteral("Suchergebnisse"), [this] { build_in_view(); });
}
