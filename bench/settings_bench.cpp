// The marks of 5,000 rows, one tab of them on screen and three never shown. The load floor
// reads the same file and looks each box's id up once in a hash; the save floor turns the same
// ids and states into the same document, one hash lookup each, and writes it the same way.
// The red X then clears 5,000 marks of two long lists whose rows are mostly not built; its
// floor unticks as many bare check boxes, each under a parent of its own.

#include "settings_bench.h"

#include "benchcommon.h"

#include "app/prompts.h"
#include "catalogue/appentry.h"
#include "catalogue/atomicfile.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "mainwindow/appinstaller.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QWidget>

#include <memory>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

constexpr int ENTRIES = 5000;
constexpr int RUNS = 21;

QByteArray settings_text(const AppInstaller& window)
{
    QByteArray text("{\n    \"checkboxes\": {");
    int place = 0;
    for (const QCheckBox* box : window.checkboxes) {
        const QString id = appentry::id(appentry::of_checkbox(box)).value_or(QString());
        text += QByteArray(place ? ",\n" : "\n") + "        \"" + id.toUtf8() + "\": " + (place % 2 ? "false" : "true");
        ++place;
    }
    text += "\n    },\n    \"window_geometry\": \"\",\n    \"language\": \"en\"\n}";
    return text;
}

void clear_marks(AppInstaller& window)
{
    for (QCheckBox* box : window.checkboxes) {
        const bool blocked = box->blockSignals(true);
        box->setChecked(false);
        box->blockSignals(blocked);
    }
}

// One hash lookup per box for its saved state; returns how many were found.
int floor_load(const QString& path, const std::vector<std::string>& ids)
{
    const JsonRef marks = read_json_object_file(path)->get("checkboxes");
    std::unordered_map<std::string, bool> saved;
    saved.reserve(marks->members().size());
    for (const JsonValue::Member& member : marks->members())
        saved.emplace(member.key, member.value->is_bool() && member.value->as_bool());
    int found = 0;
    for (const std::string& id : ids)
        found += saved.find(id) != saved.end() ? 1 : 0;
    return found;
}

void floor_save(const QString& path, const std::vector<std::pair<std::string, bool>>& states)
{
    std::vector<JsonValue::Member> members;
    std::unordered_map<std::string, std::size_t> place_of;
    place_of.reserve(states.size());
    for (const auto& [id, ticked] : states) {
        const auto [place, is_new] = place_of.emplace(id, members.size());
        if (is_new)
            members.push_back(JsonValue::Member{id, JsonValue::make_bool(ticked)});
        else if (ticked)
            members[place->second].value = JsonValue::make_bool(true);
    }
    JsonRef marks = JsonValue::make_object();
    marks->members() = std::move(members);
    JsonRef document = JsonValue::make_object();
    document->set("checkboxes", marks);
    document->set("window_geometry", JsonValue::make_string(std::string()));
    document->set("language", JsonValue::make_string(std::string("en")));
    QString error;
    replace_file(path, write_json(document, NonAscii::Escaped), &error);
}

void print_line(const char* label, const std::vector<double>& times, const std::vector<double>& floors)
{
    const double value = median(times);
    const double floor = median(floors);
    std::printf("%-44s %10.1f %11.1f %7.2f %9.2f\n", label, value, floor, value / floor,
                fastest(times) / fastest(floors));
    std::fflush(stdout);
}

// Clearing the marks of `ENTRIES` boxes that all stand in two lists, against unticking as many
// bare boxes with signals blocked (what the clear does to each box).
void clear_bench(AppInstaller& window)
{
    window.config = synthetic_catalogue(ENTRIES, ENTRIES / 2);
    window.rebuild_all_tabs();
    QCoreApplication::processEvents();
    prompts::set_box_responder([](const prompts::Box&) { return QMessageBox::Yes; });

    std::vector<double> clears, floors;
    for (int run = 0; run < 7; ++run) {
        for (QCheckBox* box : window.checkboxes) {
            const bool blocked = box->blockSignals(true);
            box->setChecked(true);
            box->blockSignals(blocked);
        }
        window.is_undo_mode = false;
        QElapsedTimer timer;
        timer.start();
        window.toggle_clear_undo();
        clears.push_back(elapsed_ms(timer));

        std::vector<std::unique_ptr<QWidget>> parents;
        std::vector<QCheckBox*> boxes;
        for (int i = 0; i < ENTRIES; ++i) {
            parents.push_back(std::make_unique<QWidget>());
            boxes.push_back(new QCheckBox(parents.back().get()));
            boxes.back()->setChecked(true);
        }
        timer.restart();
        for (QCheckBox* box : boxes) {
            const bool blocked = box->blockSignals(true);
            box->setChecked(false);
            box->blockSignals(blocked);
        }
        floors.push_back(elapsed_ms(timer));
    }
    prompts::set_box_responder({});
    window.toggle_clear_undo(); // leaves the undo mode
    print_line("red X: clear 5,000 marks in two lists", clears, floors);
}

} // namespace

void run_settings_bench(AppInstaller& window)
{
    window.config = synthetic_catalogue(ENTRIES);
    window.rebuild_all_tabs();
    QCoreApplication::processEvents();
    QFile file(window.settings_file);
    if (!file.open(QIODevice::WriteOnly) || file.write(settings_text(window)) < 0)
        return;
    file.close();
    const QByteArray saved_text = settings_text(window);

    std::vector<std::string> ids;
    std::vector<std::pair<std::string, bool>> states;
    for (int place = 0; place < window.checkboxes.size(); ++place) {
        const QCheckBox* box = window.checkboxes[place];
        ids.push_back(appentry::id(appentry::of_checkbox(box)).value_or(QString()).toStdString());
        states.emplace_back(ids.back(), place % 2 == 0);
    }
    const QString floor_path = window.settings_file + QStringLiteral(".floor");

    std::vector<double> fresh, floors, again, saves, save_floors;
    for (int run = 0; run < RUNS; ++run) {
        QFile rewrite(window.settings_file);
        if (!rewrite.open(QIODevice::WriteOnly) || rewrite.write(saved_text) < 0)
            return;
        rewrite.close();
        clear_marks(window);
        QElapsedTimer timer;
        timer.start();
        window.load_settings(); // half of the boxes change
        fresh.push_back(elapsed_ms(timer));
        timer.restart();
        window.load_settings(); // the marks are already there
        again.push_back(elapsed_ms(timer));
        timer.restart();
        if (floor_load(window.settings_file, ids) != ENTRIES)
            std::printf("the floor found fewer ids than boxes\n");
        floors.push_back(elapsed_ms(timer));

        timer.restart();
        window.save_settings();
        saves.push_back(elapsed_ms(timer));
        timer.restart();
        floor_save(floor_path, states);
        save_floors.push_back(elapsed_ms(timer));
        QCoreApplication::processEvents();
    }
    std::printf("\nSettings with %d marks (target: ratio within 1.5):\n", ENTRIES);
    std::printf("%-44s %10s %11s %7s %9s\n", "", "time [ms]", "floor [ms]", "ratio", "(fastest)");
    print_line("load_settings, 2,500 boxes change", fresh, floors);
    print_line("load_settings, marks already applied", again, floors);
    print_line("save_settings", saves, save_floors);
    clear_bench(window);
    QFile::remove(floor_path);
    QFile::remove(window.settings_file);
}
