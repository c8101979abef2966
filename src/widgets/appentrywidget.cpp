#include "widgets/appentrywidget.h"
#include <QCheckBox>

AppEntryWidget::AppEntryWidget(const JsonRef& a, ImageCacheManager* m, QWidget* parent, const std::optional<QString>& c, int i, bool r)
    : QWidget(parent), action(a), image_cache_manager(m), category(c), index(i), reorder_enabled(r) {}
void AppEntryWidget::on_icon_ready(const QString&, const QString&) {}
void AppEntryWidget::_load_row_icon() {}
void AppEntryWidget::set_row_icon(const QString&) {}
QString AppEntryWidget::_initials(const QString&) { return QStringLiteral("?"); }
QString AppEntryWidget::_elided_name(const QString& t) const { return t; }
void AppEntryWidget::_sync_selection_badge(bool) {}
void AppEntryWidget::checkbox_toggle_from_badge() {}
void AppEntryWidget::open_homepage() {}
void AppEntryWidget::_notify_details_panel(const QString&) {}
void AppEntryWidget::_set_hovered(bool) {}
void AppEntryWidget::_refresh_style(QWidget*) {}
void AppEntryWidget::enterEvent(QEnterEvent* e) { QWidget::enterEvent(e); }
void AppEntryWidget::leaveEvent(QEvent* e) { QWidget::leaveEvent(e); }
AppEntryWidget* row_of(QCheckBox* checkbox) { return checkbox ? qobject_cast<AppEntryWidget*>(checkbox->parentWidget()) : nullptr; }
