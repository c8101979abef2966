#pragma once

class QScrollArea;
class QWidget;

// The nearest scroll area whose page holds `widget`, or nullptr when none does.
QScrollArea* enclosing_scroll_area(const QWidget* widget);
