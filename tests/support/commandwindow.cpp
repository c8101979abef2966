/*
 * Builds a bare main window for command tests, with helpers to feed rows and read results. Rows
 * are plain check boxes parented to the window, so they are destroyed with it.
 * install_answering_yes queues one Yes answer, clicks the run button, then collects the texts of
 * the boxes shown and every script file found in the temporary folder.
 */
#include "support/commandwindow.h"

#include "support/testenv.h"

#include "app/paths.h"
#include "catalogue/jsonreader.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

CommandWindow::CommandWindow()
    : window_(std::make_unique<AppInstaller>(qobject_cast<QApplication*>(QCoreApplication::instance())))
{
}

CommandWindow::~CommandWindow() = default;

QPlainTextEdit* CommandWindow::console() const
{
    return window_->output_console;
}

QCheckBox* CommandWindow::add_row(const JsonRef& entry, bool ticked)
{
    auto* box = new QCheckBox(window_.get());
    // A null entry leaves `action` unset, so the box reaches the operations with no entry.
    if (entry)
        box->setProperty("action", QVariant::fromValue(entry));
    box->setChecked(ticked);
    // The append order is the order the operations meet the rows.
    window_->checkboxes.append(box);
    return box;
}

JsonRef entry(const char* json)
{
    try {
        return parse_json(QByteArray(json));
    } catch (const JsonError& error) {
        // qFatal ends the program, so no value needs to follow.
        qFatal("bad test record %s: %s", json, error.what());
    }
}

JsonRef record(std::initializer_list<std::pair<const char*, QString>> members)
{
    JsonRef object = JsonValue::make_object();
    for (const auto& [key, value] : members)
        object->set(key, JsonValue::make_string(value));
    return object;
}

QStringList script_files()
{
    QDir folder(TEMP_DIR);
    QStringList paths;
    // Sorting by QDir::Name gives the paths in name order. Every matching file in the folder is
    // listed, not only this run's.
    for (const QString& name : folder.entryList({QStringLiteral("tarnivo_run*.cmd")}, QDir::Files, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

InstallRun install_answering_yes(TestEnvironment& env, AppInstaller& window)
{
    // The answer must be queued before the click, because the question is asked while the click is
    // handled.
    env.answers = {QMessageBox::Yes};
    QTest::mouseClick(window.run_button, Qt::LeftButton);
    InstallRun run;
    for (const prompts::Box& box : std::as_const(env.boxes))
        run.boxes.append(box.text);
    for (const QString& path : script_files())
        run.scripts.append(TestEnvironment::read_file(path));
    return run;
}
