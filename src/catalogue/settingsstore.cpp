#include "mainwindow/appinstaller.h"

#include "catalogue/appentry.h"
#include "catalogue/atomicfile.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "mainwindow/windowgeometry.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The winget id under which a row's mark is stored: the `command` of the entry that the
// check box carries. A box without an entry or an entry without `command` has none.
std::optional<std::string> saved_state_key(const QCheckBox* checkbox)
{
    const JsonRef entry = appentry::of_checkbox(checkbox);
    // An id that is a JSON text is the key as it stands, with no round trip through QString;
    // anything else reads by the catalogue's rules.
    if (const JsonRef command = entry && entry->is_object() ? entry->get(appentry::COMMAND) : nullptr;
        command && command->is_string())
        return command->as_utf8();
    const std::optional<QString> id = appentry::id(entry);
    if (!id)
        return std::nullopt;
    return id->toStdString();
}

// The saved marks by id, each looked up once per box. A value that is not a boolean is kept
// as none; of two members with one id the first counts, as a lookup in the document would.
std::unordered_map<std::string, std::optional<bool>> saved_marks(const JsonRef& marks)
{
    std::unordered_map<std::string, std::optional<bool>> saved;
    if (!marks)
        return saved;
    saved.reserve(marks->members().size());
    for (const JsonValue::Member& member : marks->members()) {
        const std::optional<bool> state =
            member.value->is_bool() ? std::optional<bool>(member.value->as_bool()) : std::nullopt;
        saved.emplace(member.key, state);
    }
    return saved;
}

void print_line(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

} // namespace

void AppInstaller::save_settings()
{
    try {
        // One member per id, at the place of its first row. An id shown in several categories
        // is saved as ticked when any of its rows is ticked: whichever row the user ticked,
        // the tick must come back.
        std::vector<JsonValue::Member> marks;
        std::unordered_map<std::string, std::size_t> place_of;
        place_of.reserve(static_cast<std::size_t>(checkboxes.size()));
        for (const QCheckBox* checkbox : std::as_const(checkboxes)) {
            // One entry without an id must not cost the user every other mark, the
            // geometry and the language: it is left out.
            const auto key = saved_state_key(checkbox);
            if (!key)
                continue;
            const bool ticked = checkbox->isChecked();
            const auto [place, is_new] = place_of.emplace(*key, marks.size());
            if (is_new)
                marks.push_back(JsonValue::Member{*key, JsonValue::make_bool(ticked)});
            else if (ticked)
                marks[place->second].value = JsonValue::make_bool(true);
        }
        JsonRef marks_object = JsonValue::make_object();
        marks_object->members() = std::move(marks);
        JsonRef document = JsonValue::make_object();
        document->set("checkboxes", marks_object);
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
    const auto show_loaded_marks = qScopeGuard([this] { _refresh_search(); });
    if (!QFileInfo::exists(settings_file))
        return;
    try {
        const JsonRef document = read_json_object_file(settings_file);
        const JsonRef marks = document->get("checkboxes");
        if (marks && !marks->is_object())
            throw JsonError("'checkboxes' is not a JSON object");
        const std::unordered_map<std::string, std::optional<bool>> saved = saved_marks(marks);

        {
            // Signals stay on: every box that changes updates its badge, and the selection
            // line is written once for all of them.
            const SelectionCountBatch batch(*this);
            for (QCheckBox* checkbox : std::as_const(checkboxes)) {
                const auto key = saved_state_key(checkbox);
                if (!key)
                    continue;
                const auto state = saved.find(*key);
                if (state != saved.end() && state->second) // the program writes only booleans
                    checkbox->setChecked(*state->second);
            }
        }

        const JsonRef geometry = document->get("window_geometry");
        if (geometry && geometry->is_string() && !geometry->as_utf8().empty())
            restore_window_geometry(this, QByteArray::fromHex(QByteArray::fromStdString(geometry->as_utf8())));
    } catch (const std::exception& failure) {
        print_line(QStringLiteral("Fehler beim Laden der Einstellungen aus ") + settings_file + QStringLiteral(": ")
                   + QString::fromUtf8(failure.what()));
    }
}
