#include "mainwindow/windowgeometry.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

struct Restored {
    QRect geometry; // the normal geometry, also of a maximized or full-screen window
    Qt::WindowStates state;
};

// Qt restores bytes that are cut short to a window of no size, or of one pixel, at a place of
// its own. A geometry counts only when it holds every field that saveGeometry writes: two
// rectangles, the screen, the two states and the screen's width, and from version 3 on the
// window's own rectangle.
bool complete(const QByteArray& saved)
{
    QDataStream stream(saved);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 full_screen = 0;
    qint32 screen_width = 0;
    stream >> magic >> major >> minor >> frame >> normal >> screen >> maximized >> full_screen >> screen_width;
    if (major >= 3) {
        QRect geometry;
        stream >> geometry;
    }
    return stream.status() == QDataStream::Ok;
}

// What Qt would make of the bytes, tried on a hidden stand-in so that the real window never
// takes a size it must not have, not even for a moment.
std::optional<Restored> probe(const QByteArray& saved)
{
    QWidget stand_in;
    if (!complete(saved) || !stand_in.restoreGeometry(saved))
        return std::nullopt;
    if (stand_in.geometry().isEmpty())
        return std::nullopt;
    return Restored{stand_in.geometry(), stand_in.windowState()};
}

QRect available_area_at(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect available_desktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect();
}

// The window's frame counts: a visible window's title bar must fit as well.
QRect shrunk_onto(QRect area, const QRect& rect, const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    area.adjust(inner.left() - frame.left(), inner.top() - frame.top(), inner.right() - frame.right(),
                inner.bottom() - frame.bottom());
    const QSize size = rect.size().boundedTo(area.size());
    const int x = std::clamp(rect.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(rect.y(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

// The tab list and the details panel side by side at their first widths, the console below.
constexpr QSize PREFERRED_NEW_WINDOW_SIZE(1200, 900);

// Room for a title bar and the borders that the window manager adds to a window that is not
// shown yet, and so has no frame to measure.
constexpr QSize FRAME_ALLOWANCE(16, 40);

} // namespace

void place_new_window(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QSize size = PREFERRED_NEW_WINDOW_SIZE;
    if (!area.isEmpty())
        size = size.boundedTo(area.size() - FRAME_ALLOWANCE);
    size = size.expandedTo(window->minimumSize());
    window->resize(size);
    // A window's position is that of its frame; its size may be bounded by its maximum.
    const QSize framed = window->size() + FRAME_ALLOWANCE;
    if (!area.isEmpty())
        window->move(std::max(area.left(), area.center().x() - framed.width() / 2),
                     std::max(area.top(), area.center().y() - framed.height() / 2));
}

bool window_geometry_restorable(const QByteArray& saved)
{
    return probe(saved).has_value();
}

bool restore_window_geometry(QWidget* window, const QByteArray& saved)
{
    const std::optional<Restored> restored = probe(saved);
    if (!restored)
        return false;
    const QRect desktop = available_desktop();
    const QSize size = restored->geometry.size();
    if (desktop.isEmpty() || (size.width() <= desktop.width() && size.height() <= desktop.height())) {
        window->restoreGeometry(saved); // Qt keeps a fitting window reachable on its own
        return true;
    }
    const QRect fitted = shrunk_onto(available_area_at(restored->geometry.topLeft()), restored->geometry, window);
    const Qt::WindowStates kept = restored->state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    // The normal geometry is only taken while the window is in its normal state.
    window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    window->setGeometry(fitted);
    if (kept)
        window->setWindowState(window->windowState() | kept);
    return true;
}
