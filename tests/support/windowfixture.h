#pragma once

#include "catalogue/jsonvalue.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <qnamespace.h>

#include <functional>
#include <optional>

class AppInstaller;
class QCheckBox;

// The code with which `call` ended the process (TestEnvironment turns the end into
// ProcessEnded), or nullopt when it returned.
std::optional<int> exit_code_of(const std::function<void()>& call);

// Replaces the window's category check boxes with one box per entry, each carrying its
// entry under the property `action` as a row's box does. The boxes belong to the window.
QList<QCheckBox*> attach_entry_checkboxes(AppInstaller& window, const QList<JsonRef>& entries);

// An entry with the given winget id (no `command` member when `command` is null).
JsonRef make_entry(const QString& command, const QString& text = QStringLiteral("App"));

// The last category check box whose entry has this `command`, or nullptr.
QCheckBox* checkbox_for(const AppInstaller& window, const QString& command);

// The hexadecimal text that save_settings writes for a window with this geometry and state,
// saved from a hidden stand-in, so that any size can be made.
QByteArray saved_geometry_hex(const QRect& geometry, Qt::WindowStates state = Qt::WindowNoState);

// "\n" in a fixture becomes the CR LF that the program writes.
QByteArray crlf(const char* text);
