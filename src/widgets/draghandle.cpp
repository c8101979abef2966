#include "widgets/draghandle.h"
#include "widgets/appentrywidget.h"

DragHandle::DragHandle(AppEntryWidget* entry, QWidget* parent) : QLabel(parent ? parent : entry), entry_widget(entry) {}
void DragHandle::mousePressEvent(QMouseEvent* e) { QLabel::mousePressEvent(e); }
void DragHandle::mouseMoveEvent(QMouseEvent* e) { QLabel::mouseMoveEvent(e); }
void DragHandle::mouseReleaseEvent(QMouseEvent* e) { QLabel::mouseReleaseEvent(e); }
