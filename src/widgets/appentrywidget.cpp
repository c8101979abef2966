#include "widgets/appentrywidget.h"

#include "app/labeltext.h"
#include "app/paths.h"
#include "app/translator.h"
#include "app/weblink.h"
#include "catalogue/appentry.h"
#include "icons/imagecachemanager.h"
#include "widgets/draghandle.h"
#include "widgets/entrycheckbox.h"
#include "widgets/initials.h"
#include "widgets/selectionbadge.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

const QString HOVER_TRUE = QStringLiteral("true");
const QString HOVER_FALSE = QStringLiteral("false");

QString bool_text(bool value)
{
    return value ? HOVER_TRUE : HOVER_FALSE;
}

// The narrowest a description gets. Its own minimum is what its longest words need, different
// for every row; with one floor above those, every row needs the same width, so the list can
// take it before its rows are built and the icons of all rows stand in one column.
constexpr int DESCRIPTION_MINIMUM_WIDTH = 180;
constexpr int DESCRIPTION_LINES = 2;

} // namespace

QCheckBox* AppEntryWidget::make_checkbox(const JsonRef& action, QWidget* parent)
{
    const QString name = appentry::required_name(action);
    const bool selectable = appentry::is_install(action);
    auto* checkbox = new EntryCheckBox(shown_as_written(name), parent);
    checkbox->setAccessibleName(name); // whole, also where the row shows it cut short
    checkbox->setObjectName(QStringLiteral("AppTextCheckBox"));
    checkbox->setFixedWidth(APP_NAME_COLUMN_WIDTH);
    checkbox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    checkbox->setCheckable(selectable);
    // Set before any connection, so the initial state reaches no slot.
    checkbox->setChecked(selectable && appentry::is_default(action));
    checkbox->setProperty(appentry::CHECKBOX_PROPERTY, QVariant::fromValue(action));
    return checkbox;
}

AppEntryWidget::AppEntryWidget(const JsonRef& action, ImageCacheManager* image_cache_manager, QWidget* parent,
                               const std::optional<QString>& category, int index, bool reorder_enabled,
                               QCheckBox* adopted_checkbox)
    : QWidget(parent)
    , action(action)
    , image_cache_manager(image_cache_manager)
    , category(category)
    , index(index)
    , reorder_enabled(reorder_enabled)
{
    // Read first: an entry without a name cannot be shown, and the caller learns of it
    // before anything is built.
    const QString name = appentry::required_name(action);

    setObjectName(QStringLiteral("AppEntryWidget"));
    setProperty("hovered", false);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_StyledBackground); // lets the style sheets paint the row's frame

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(9, 7, 9, 7);
    grid->setHorizontalSpacing(10);
    grid->setColumnMinimumWidth(2, APP_NAME_COLUMN_WIDTH);
    grid->setColumnStretch(4, 1);
    setMinimumHeight(54);

    drag_handle = new DragHandle(this);
    drag_handle->setVisible(reorder_enabled); // hidden, its column takes no room

    selection_badge = new SelectionBadge(this);
    selection_badge->setObjectName(QStringLiteral("SelectionBadge"));
    selection_badge->setFixedSize(24, 24);
    selection_badge->setAlignment(Qt::AlignCenter);

    bulk_selectable = appentry::is_install(action);
    selection_badge->setCursor(bulk_selectable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    selection_badge->setEnabled(bulk_selectable);
    connect(selection_badge, &SelectionBadge::clicked, this, &AppEntryWidget::checkbox_toggle_from_badge);

    checkbox = adopted_checkbox ? adopted_checkbox : make_checkbox(action, this);
    if (adopted_checkbox)
        checkbox->setParent(this);
    checkbox->setText(shown_as_written(_elided_name(name)));
    connect(checkbox, &QCheckBox::toggled, this, &AppEntryWidget::_sync_selection_badge);

    row_icon = new QLabel(_initials(name), this);
    row_icon->setObjectName(QStringLiteral("AppRowIcon"));
    row_icon->setFixedSize(36, 36);
    row_icon->setAlignment(Qt::AlignCenter);

    // Two lines at most, and only those its height holds whole (fewer where the glyphs come
    // from a taller font); a longer text ends in an ellipsis and is its tool tip.
    description_label = new LineLimitedLabel(DESCRIPTION_LINES, this);
    description_label->setObjectName(QStringLiteral("AppRowDescription")); // plain text: shown as written
    description_label->set_full_text(appentry::info(action).value_or(QString()));
    description_label->setMinimumHeight(34);
    description_label->setMaximumHeight(38);
    description_label->setMinimumWidth(DESCRIPTION_MINIMUM_WIDTH);

    const QString url = appentry::url(action);
    homepage_button = new QToolButton(this);
    homepage_button->setObjectName(QStringLiteral("AppHomepageButton"));
    homepage_button->setText(QStringLiteral("\u2197"));
    homepage_button->setFixedSize(30, 30);
    homepage_button->setCursor(Qt::PointingHandCursor);
    homepage_button->setEnabled(!url.isEmpty());
    homepage_button->setToolTip(url.isEmpty() ? QStringLiteral("Keine Homepage hinterlegt") : url);
    connect(homepage_button, &QToolButton::clicked, this, &AppEntryWidget::open_homepage);

    _set_accessible_names(name);

    grid->addWidget(drag_handle, 0, 0);
    grid->addWidget(selection_badge, 0, 1);
    grid->addWidget(checkbox, 0, 2);
    grid->addWidget(row_icon, 0, 3);
    grid->addWidget(description_label, 0, 4);
    grid->addWidget(homepage_button, 0, 5);

    // Before the first request, so that a download it starts reaches this row.
    if (image_cache_manager)
        connect(image_cache_manager, &ImageCacheManager::icon_ready, this, &AppEntryWidget::on_icon_ready);
    _sync_selection_badge(checkbox->isChecked());
    _load_row_icon();
}

QSize AppEntryWidget::minimum_row_size(QWidget* styled_parent)
{
    const JsonRef entry = JsonValue::make_object();
    entry->set("text", JsonValue::make_string(QStringLiteral("Stand-in")));
    entry->set("info", JsonValue::make_string(QStringLiteral("A description on two lines of the row")));
    // Each widget takes its look from the sheet when it is first asked for its size.
    const AppEntryWidget row(entry, nullptr, styled_parent, std::nullopt, -1, true);
    return {row.minimumSizeHint().width(), std::max(row.minimumHeight(), row.sizeHint().height())};
}

void AppEntryWidget::_set_accessible_names(const QString& name)
{
    // The controls that show only a sign are named after what they do to this entry.
    const Translator::Named app{{QStringLiteral("app"), name}};
    selection_badge->setAccessibleName(translator->get(QStringLiteral("row_select_accessible_name"), app));
    drag_handle->setAccessibleName(translator->get(QStringLiteral("row_move_accessible_name"), app));
    homepage_button->setAccessibleName(translator->get(QStringLiteral("row_homepage_accessible_name"), app));
}

void AppEntryWidget::on_icon_ready(const QString& app_id, const QString& image_path)
{
    const QString command = appentry::id(action).value_or(QString());
    if (command.isEmpty() || command != app_id)
        return;
    set_row_icon(image_path);
    if (underMouse())
        _notify_details_panel(image_path);
}

void AppEntryWidget::_load_row_icon()
{
    if (!image_cache_manager || appentry::id(action).value_or(QString()).isEmpty())
        return;
    const QString path = image_cache_manager->get_icon(action);
    if (!path.isEmpty())
        set_row_icon(path);
}

void AppEntryWidget::set_row_icon(const QString& image_path)
{
    const QPixmap pixmap = image_cache_manager ? image_cache_manager->pixmap(image_path) : QPixmap(image_path);
    if (pixmap.isNull())
        return; // the initials or the earlier picture stay
    row_icon->setText(QString());
    row_icon->setPixmap(pixmap.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString AppEntryWidget::_initials(const QString& text)
{
    return name_initials(text);
}

QString AppEntryWidget::_elided_name(const QString& text) const
{
    // Measured in the font that paints the name: the box's own as the style sheet sets it
    // when the box is polished, larger and bolder than the row's. And no wider than the room
    // the box gives its text, or the ellipsis itself is cut off.
    checkbox->ensurePolished();
    int width = APP_NAME_COLUMN_WIDTH - 8;
    if (const auto* box = dynamic_cast<const EntryCheckBox*>(checkbox))
        width = std::min(width, box->text_width());
    return checkbox->fontMetrics().elidedText(text, Qt::ElideRight, width);
}

void AppEntryWidget::_sync_selection_badge(bool checked)
{
    selection_badge->setText(checked ? QStringLiteral("\u2713") : QString());
    selection_badge->setProperty("selected", bool_text(checked));
    selection_badge->setToolTip(QString());
    selection_badge->restyle_before_next_paint();
}

void AppEntryWidget::checkbox_toggle_from_badge()
{
    if (bulk_selectable)
        checkbox->toggle();
}

void AppEntryWidget::open_homepage()
{
    const QString url = appentry::url(action);
    if (!url.isEmpty())
        open_web_address(window(), url);
}

void AppEntryWidget::_notify_details_panel(const QString& image_path)
{
    Q_EMIT details_requested(action, image_path);
}

void AppEntryWidget::_set_hovered(bool hovered)
{
    const QString value = bool_text(hovered);
    setProperty("hovered", value);
    _refresh_style(this);
    for (QWidget* child : {static_cast<QWidget*>(drag_handle), static_cast<QWidget*>(selection_badge),
                           static_cast<QWidget*>(checkbox), static_cast<QWidget*>(row_icon),
                           static_cast<QWidget*>(description_label), static_cast<QWidget*>(homepage_button)}) {
        child->setProperty("rowHovered", value);
        _refresh_style(child);
    }
}

void AppEntryWidget::_refresh_style(QWidget* widget)
{
    // A widget that was never polished picks the property up when it first is; polishing it
    // here as well would only be undone then (and costs a style-sheet match per row built).
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    if (QStyle* style = widget->style()) {
        style->unpolish(widget);
        style->polish(widget);
    }
}

void AppEntryWidget::enterEvent(QEnterEvent* event)
{
    _set_hovered(true);
    _notify_details_panel();
    if (image_cache_manager && !appentry::id(action).value_or(QString()).isEmpty()) {
        const QString path = image_cache_manager->get_icon(action);
        if (!path.isEmpty()) {
            set_row_icon(path);
            _notify_details_panel(path);
        }
    }
    QWidget::enterEvent(event);
}

void AppEntryWidget::leaveEvent(QEvent* event)
{
    _set_hovered(false); // the details panel keeps the last entry
    QWidget::leaveEvent(event);
}

AppEntryWidget* row_of(QCheckBox* checkbox)
{
    return checkbox ? qobject_cast<AppEntryWidget*>(checkbox->parentWidget()) : nullptr;
}
