#include "mainwindow/appinstaller.h"

#include "catalogue/atomicfile.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "mainwindow/windowgeometry.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <iostream>
#include <optional>

namespace {

// The winget id under which a row's mark is stored: the `command` of the entry that the
// check box carries. A box without an entry or an entry without `command` has none.
std::optional<std::string> saved_state_key(const QCheckBox* checkbox)
{
    const JsonRef action = checkbox->property("action").value<JsonRef>();
    if (!action || !action->contains("command"))
        return std::nullopt;
    return action->required_text("command").toStdString();
}

void print_line(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

} // namespace

void AppInstaller::save_settings()
{
    try {
        JsonRef marks = JsonValue::make_object();
        for (const QCheckBox* checkbox : std::as_const(checkboxes)) {
            // One entry without an id must not cost the user every other mark, the
            // geometry and the language: it is left out.
            if (const auto key = saved_state_key(checkbox))
                marks->set(*key, JsonValue::make_bool(checkbox->isChecked()));
        }
        JsonRef document = JsonValue::make_object();
        document->set("checkboxes", marks);
        document->set("window_geometry", JsonValue::make_string(saveGeometry().toHex().toStdString()));
        document->set("language", JsonValue::make_string(current_lang_code));

        const QString folder = QFileInfo(settings_file).absolutePath();
        if (!QDir().mkpath(folder))
            throw JsonError(QStringLiteral("cannot create the folder '%1'").arg(folder).toStdString());
        QString error;
        if (!replace_file(settings_file, write_json(document, NonAscii::Escaped), &error))
            throw JsonError(error.toStdString());
    } catch (const std::exception& failure) {
        print_line(QStringLiteral("Fehler beim Speichern der Einstellungen in ") + settings_file + QStringLiteral(": ")
                   + QString::fromUtf8(failure.what()));
    }
}

void AppInstaller::load_settings()
{
    if (!QFileInfo::exists(settings_file))
        return;
    try {
        const JsonRef document = read_json_object_file(settings_file);
        JsonRef marks = document->get("checkboxes");
        if (!marks)
            marks = JsonValue::make_object();
        if (!marks->is_object())
            throw JsonError("'checkboxes' is not a JSON object");

        // Signals stay on: every box that changes updates its badge and the selection line.
        for (QCheckBox* checkbox : std::as_const(checkboxes)) {
            const auto key = saved_state_key(checkbox);
            if (!key)
                continue;
            const JsonRef state = marks->get(*key);
            if (state && state->is_bool()) // the program writes only booleans
                checkbox->setChecked(state->as_bool());
        }

        const JsonRef geometry = document->get("window_geometry");
        if (geometry && geometry->is_string() && !geometry->as_utf8().empty())
            restore_window_geometry(this, QByteArray::fromHex(QByteArray::fromStdString(geometry->as_utf8())));
    } catch (const std::exception& failure) {
        print_line(QStringLiteral("Fehler beim Laden der Einstellungen aus ") + settings_file + QStringLiteral(": ")
                   + QString::fromUtf8(failure.what()));
    }
}
