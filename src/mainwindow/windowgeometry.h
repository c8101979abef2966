#pragma once

#include <QByteArray>

class QWidget;

// A window geometry saved by saveGeometry comes back from the settings file, which an
// imported backup may have written: its size is outside input. Qt moves a restored window
// back onto a screen but keeps any size, and a window millions of pixels wide takes gigabytes
// to paint.

// Whether Qt can restore these bytes to a window of some size.
bool window_geometry_restorable(const QByteArray& saved);

// Restores the geometry when its size fits the available desktop. A larger one is shrunk to
// the available area of the screen it lands on and moved wholly onto it. Bytes that cannot
// be restored leave the window as it is; the result says whether anything was applied.
bool restore_window_geometry(QWidget* window, const QByteArray& saved);

// Gives a window that has no stored geometry the size its columns are laid out for, as far as
// the available area of its screen holds it beside the window manager's frame (never below
// the window's minimum), and centres it there.
void place_new_window(QWidget* window);
