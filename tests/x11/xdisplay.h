#pragma once

#include <QProcess>
#include <QString>

#include <memory>

// A virtual X display of its own (Xvfb) for a test that needs what only a window system
// does: a window that is closed from outside, as the user closes it. Built only where the
// XCB headers are at hand (TARNIVO_HAVE_XCB).
class XDisplay {
public:
    XDisplay();  // starts the server; name() stays empty when it could not be started
    ~XDisplay(); // stops it

    QString name() const { return name_; } // ":<number>", for DISPLAY
    QString error() const { return error_; }

    // How many viewable top-level windows the process with this id shows.
    int windows_of(qint64 pid) const;
    // Asks every such window to close, as a window manager does when the user clicks the
    // close button (WM_DELETE_WINDOW); returns how many were asked.
    int close_windows_of(qint64 pid) const;

private:
    int visit_windows_of(qint64 pid, bool close) const;

    QProcess server_;
    QString name_;
    QString error_;
};
