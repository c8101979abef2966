#pragma once

#include "catalogue/jsonvalue.h"
#include "mainwindow/appinstaller.h"

#include <QByteArray>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>

class QCheckBox;
class QPlainTextEdit;
class TestEnvironment;

// The main window as the command operations see it: its output console and rows reduced to
// what the operations read, check boxes that carry their catalogue entry in the property
// `action`, appended to `checkboxes` in the order the tabs would build them. Build a
// TestEnvironment first.
class CommandWindow {
public:
    CommandWindow();
    ~CommandWindow();

    AppInstaller& window() { return *window_; }
    QPlainTextEdit* console() const;
    // Adds a row for `entry`; `entry` may be null (a box without an entry).
    QCheckBox* add_row(const JsonRef& entry, bool ticked = false);

private:
    std::unique_ptr<AppInstaller> window_;
};

// A catalogue record from its JSON text; fails the test program on a typo.
JsonRef entry(const char* json);

// A catalogue record of text members, in the given order.
JsonRef record(std::initializer_list<std::pair<const char*, QString>> members);

// The scripts of runs in the temporary folder, full paths, sorted by name.
QStringList script_files();

// What pressing the install button and answering its question with Yes left behind: the
// texts of the boxes shown and the scripts written.
struct InstallRun {
    QStringList boxes;
    QList<QByteArray> scripts;
};
InstallRun install_answering_yes(TestEnvironment& env, AppInstaller& window);
