#include "tabs/resultrows.h"

#include "widgets/appentrywidget.h"
#include "widgets/rowbuilding.h"
#include "widgets/rowplaces.h"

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

QString header_text(const QString& category)
{
    return QStringLiteral("--- %1 ---").arg(category);
}

} // namespace

ResultRows::ResultRows(QScrollArea* area, QVBoxLayout* layout, int row_height,
                       ImageCacheManager* image_cache_manager, QObject* parent)
    : QObject(parent)
    , area_(area)
    , layout_(layout)
    , image_cache_manager_(image_cache_manager)
    , boxes_(std::make_unique<PendingRows>())
    , places_(std::make_unique<RowPlaces>(layout, [this](int key) { return height_of(key); }))
    , row_height_(row_height)
{
    connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ResultRows::build_in_view_guarded);
    area_->viewport()->installEventFilter(this); // the window grew
    area_->widget()->installEventFilter(this);   // the view came back on screen
}

ResultRows::~ResultRows() = default;

void ResultRows::reset()
{
    places_->clear(); // before the results its heights are read from
    results_.clear();
    last_category_.reset();
    boxes_->release_later(); // no row adopted them; released as the built rows are
    header_heights_.clear(); // measured again: the look may have changed
}

QWidget* ResultRows::parent_for_next_box()
{
    return boxes_->parent_for_next_box();
}

void ResultRows::append(const SearchHit& hit, QCheckBox* checkbox)
{
    const bool opens_category = hit.category != last_category_;
    last_category_ = hit.category;
    results_.push_back(Result{hit, opens_category, opens_category ? header_height(hit.category) : 0});
    places_->append(boxes_->append(hit.entry, checkbox));
}

int ResultRows::waiting() const
{
    return places_->waiting();
}

void ResultRows::build_in_view()
{
    if (places_->waiting() == 0 || !area_->isVisible())
        return;
    // Where the first result stands in the view; a jump of the scroll bar builds none of the
    // results it passes over.
    const int first_top = area_->widget()->y() + layout_->contentsMargins().top();
    const int margin = ROWS_BUILT_AHEAD * row_height_;
    const std::vector<int> in_view =
        places_->waiting_between(-first_top - margin, area_->viewport()->height() - first_top + margin);
    if (in_view.empty())
        return;
    // With the layout off while they come, it is laid out once for all.
    const LayoutPause pause(layout_, area_->widget());
    places_->build(in_view, [this, &pause](int key) { return make_result(key, pause.showing()); });
}

QList<QWidget*> ResultRows::make_result(int key, bool show)
{
    const Result& result = results_[key];
    QWidget* container = area_->widget();
    QList<QWidget*> widgets;
    if (result.opens_category)
        widgets.append(make_header(result.hit.category, container));
    auto* row = new AppEntryWidget(result.hit.entry, image_cache_manager_, container, std::nullopt, -1, false,
                                   boxes_->at(key).checkbox);
    Q_EMIT row_built(row);
    widgets.append(row);
    if (show) {
        for (QWidget* widget : std::as_const(widgets))
            widget->show();
    }
    return widgets;
}

QLabel* ResultRows::make_header(const QString& category, QWidget* parent) const
{
    auto* header = new QLabel(header_text(category), parent);
    header->setTextFormat(Qt::PlainText); // a catalogue title, never markup
    header->setObjectName(QStringLiteral("SearchResultHeader")); // its colour comes with the look
    header->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 10px;"));
    return header;
}

int ResultRows::header_height(const QString& category)
{
    const auto known = header_heights_.constFind(category);
    if (known != header_heights_.cend())
        return *known;
    if (!header_stand_in_) {
        // Beside the results' widget rather than in it: what looks for the headers there finds
        // the shown ones only.
        header_stand_in_ = make_header(QString(), area_);
        header_stand_in_->hide(); // for good, also when the area is shown again
    }
    header_stand_in_->setText(header_text(category));
    const int height = laid_out_height(header_stand_in_);
    header_heights_.insert(category, height);
    return height;
}

int ResultRows::height_of(int key) const
{
    return results_[key].header_height + row_height_;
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
