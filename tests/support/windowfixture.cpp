/*
 * Helpers that let tests work on an AppInstaller without building its rows. They run a call and
 * catch the ProcessEnded that TestEnvironment's terminate seam throws, make bare entries and check
 * boxes that carry them, and find a box by command. They also produce saved window geometry and CR
 * LF text to compare with what the program writes.
 */
#include "windowfixture.h"

#include "mainwindow/appinstaller.h"
#include "testenv.h"

#include <QCheckBox>
#include <QWidget>

std::optional<int> exit_code_of(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ProcessEnded& ended) {
        return ended.code;
    }
    return std::nullopt;
}

QList<QCheckBox*> attach_entry_checkboxes(AppInstaller& window, const QList<JsonRef>& entries)
{
    // Earlier boxes are only dropped from the list; they stay children of the window until it is
    // destroyed.
    window.checkboxes.clear();
    for (const JsonRef& entry : entries) {
        auto* checkbox = new QCheckBox(&window);
        checkbox->setProperty("action", QVariant::fromValue(entry));
        window.checkboxes.append(checkbox);
    }
    return window.checkboxes;
}

JsonRef make_entry(const QString& command, const QString& text)
{
    JsonRef entry = JsonValue::make_object();
    entry->set("text", JsonValue::make_string(text));
    if (!command.isNull())
        entry->set("command", JsonValue::make_string(command));
    return entry;
}

QCheckBox* checkbox_for(const AppInstaller& window, const QString& command)
{
    QCheckBox* found = nullptr;
    // The loop does not stop at a match, so when commands repeat, the last box wins.
    for (QCheckBox* checkbox : window.checkboxes) {
        const JsonRef entry = checkbox->property("action").value<JsonRef>();
        if (entry && entry->string_member("command") == command)
            found = checkbox;
    }
    return found;
}

QByteArray saved_geometry_hex(const QRect& geometry, Qt::WindowStates state)
{
    // A widget that is never shown is enough for saveGeometry to encode the requested rectangle
    // and state.
    QWidget stand_in;
    stand_in.setGeometry(geometry);
    stand_in.setWindowState(state);
    return stand_in.saveGeometry().toHex();
}

QByteArray crlf(const char* text)
{
    QByteArray bytes(text);
    // An existing CR LF would become CR CR LF, so fixtures use bare newlines.
    bytes.replace("\n", "\r\n");
    return bytes;
}
