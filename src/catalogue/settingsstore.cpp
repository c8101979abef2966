/*
 * Saves the window's state to the settings file and reads it back: save_settings gathers each
 * checkbox's mark, the window geometry as hex and the language code into one JSON object and
 * replaces the file with it, and load_settings applies the saved marks and geometry to the
 * existing boxes. Neither method lets an error out; a failure is only printed as one line on
 * standard output.
 */
#include "mainwindow/appinstaller.h"

#include "catalogue/atomicfile.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "catalogue/marks.h"
#include "mainwindow/windowgeometry.h"
#include "widgets/entrycheckbox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <exception>
#include <iostream>
#include <optional>

namespace {

void print_line(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

} // namespace

void AppInstaller::save_settings()
{
    try {
        MarksWriter marks(static_cast<std::size_t>(checkboxes.size()));
        for (const QCheckBox* checkbox : std::as_const(checkboxes))
            marks.add(entry_of_checkbox(checkbox), checkbox->isChecked());
        JsonRef document = JsonValue::make_object();
        document->set("checkboxes", marks.take());
        document->set("window_geometry", JsonValue::make_string(saveGeometry().toHex().toStdString()));
        document->set("language", JsonValue::make_string(current_lang_code));

        // The folder is made first so that a save into a folder that does not exist yet can
        // succeed; mkpath also returns true when the folder is already there.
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
    // The guard refreshes the search on every way out, including the early return and a caught
    // failure, so the view always follows the boxes as they end up.
    const auto show_loaded_marks = qScopeGuard([this] { _refresh_search(); });
    if (!QFileInfo::exists(settings_file))
        return;
    try {
        const JsonRef document = read_json_object_file(settings_file);
        const SavedMarks saved(document->get("checkboxes"));
        {
            // Signals stay on: every box that changes updates its badge, and the selection
            // line is written once for all of them.
            const SelectionCountBatch batch(*this);
            for (QCheckBox* checkbox : std::as_const(checkboxes)) {
                // A box whose entry the file does not mention keeps its current state.
                if (const std::optional<bool> state = saved.of(entry_of_checkbox(checkbox)))
                    checkbox->setChecked(*state);
            }
        }

        const JsonRef geometry = document->get("window_geometry");
        // A missing, non-string or empty geometry leaves the window where it is.
        if (geometry && geometry->is_string() && !geometry->as_utf8().empty())
            restore_window_geometry(this, QByteArray::fromHex(QByteArray::fromStdString(geometry->as_utf8())));
    } catch (const std::exception& failure) {
        print_line(QStringLiteral("Fehler beim Laden der Einstellungen aus ") + settings_file + QStringLiteral(": ")
                   + QString::fromUtf8(failure.what()));
    }
}
