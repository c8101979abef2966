#include "widgets/appcategorydroplist.h"

AppCategoryDropList::AppCategoryDropList(AppInstaller* w, const QString& t, QWidget* parent) : QWidget(parent), main_window(w), category_title(t) {}
void AppCategoryDropList::add_entry(AppEntryWidget* e) { entry_widgets.append(e); }
bool AppCategoryDropList::reorder_entry(int, int) { return false; }
void AppCategoryDropList::begin_internal_drag(AppEntryWidget*) {}
void AppCategoryDropList::update_internal_drag(const QPoint&) {}
void AppCategoryDropList::finish_internal_drag(const QPoint&) {}
JsonRef AppCategoryDropList::_drag_payload(const QMimeData*) { return nullptr; }
int AppCategoryDropList::_index_for_y(int) const { return 0; }
void AppCategoryDropList::_show_drop_marker(int) {}
void AppCategoryDropList::_hide_drop_marker() {}
void AppCategoryDropList::dragEnterEvent(QDragEnterEvent*) {}
void AppCategoryDropList::dragMoveEvent(QDragMoveEvent*) {}
void AppCategoryDropList::dragLeaveEvent(QDragLeaveEvent*) {}
void AppCategoryDropList::dropEvent(QDropEvent*) {}
