#include "widgets/selectionbadge.h"

SelectionBadge::SelectionBadge(QWidget* parent) : QLabel(parent) {}
void SelectionBadge::mousePressEvent(QMouseEvent* event) { QLabel::mousePressEvent(event); }
