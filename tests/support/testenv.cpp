/*
 * Builds a throwaway program layout in a QTemporaryDir and points APPDATA, TMPDIR, the program
 * paths, the translator and the icon network at it. It also replaces the prompt, shell, error-box
 * and terminate seams with lambdas that record into the object's public lists. Each lambda
 * captures this, so the object must outlive every call that reaches a seam. The destructor clears
 * the seams and icon sources and puts the environment variables back.
 */
#include "testenv.h"

#include "app/paths.h"
#include "app/processexit.h"
#include "app/translator.h"
#include "icons/iconsources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QStandardPaths>

TestEnvironment::TestEnvironment(const QByteArray& catalogue, const QString& language)
{
    // Test mode makes QStandardPaths hand out test locations, so nothing written through it
    // reaches the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    // The old values are saved before they are overwritten, so the destructor can set them again.
    old_appdata_ = qgetenv("APPDATA");
    old_tmpdir_ = qgetenv("TMPDIR");
    QDir root(root_.path());
    root.mkpath(QStringLiteral("program/lang"));
    root.mkpath(QStringLiteral("appdata"));
    root.mkpath(QStringLiteral("tmp"));
    qputenv("APPDATA", root.filePath(QStringLiteral("appdata")).toUtf8());
    qputenv("TMPDIR", root.filePath(QStringLiteral("tmp")).toUtf8());

    const QDir lang(QStringLiteral(TARNIVO_SOURCE_DIR "/lang"));
    for (const QString& name : lang.entryList({QStringLiteral("*.json")}, QDir::Files))
        QFile::copy(lang.filePath(name), root.filePath(QStringLiteral("program/lang/") + name));
    // A null array writes no apps.json, while an empty but non-null one writes an empty file.
    if (!catalogue.isNull())
        write_file(path(QStringLiteral("program/apps.json")), catalogue);

    // A window builds its rows, and every row asks the icon cache, which downloads what it
    // lacks: nothing of that may leave the machine. The window's cache asks 127.0.0.1:9, which
    // refuses at once, and every other address (an entry's own icon_url) goes to a proxy there
    // that refuses too, without even a name lookup. Addresses on this machine take no proxy,
    // so tests that serve icons reach their own server.
    IconSources& sources = window_icon_sources();
    sources.raw_base = QStringLiteral("http://127.0.0.1:9/raw/");
    sources.listing_base = QStringLiteral("http://127.0.0.1:9/list/");
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    init_program_paths(root.filePath(QStringLiteral("program")));
    // The previous translator is deleted before its replacement is made, so each environment
    // starts with one in the chosen language; deleting a null pointer does nothing.
    delete translator;
    translator = new Translator(language);

    // Every box is recorded. Boxes that are not questions get Ok; questions take answers from the
    // front and get No once it is empty. For example, answers {Yes, No} and three questions give
    // Yes, No, No.
    prompts::set_box_responder([this](const prompts::Box& box) {
        boxes.append(box);
        if (box.kind != prompts::BoxKind::Question)
            return QMessageBox::Ok;
        if (answers.empty())
            return QMessageBox::No;
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    });
    // Once file_answers runs out, a null QString is returned, which stands for a cancelled dialog.
    prompts::set_file_responder([this](const prompts::FileRequest& request) {
        file_requests.append(request);
        if (file_answers.empty())
            return QString();
        const QString answer = file_answers.front();
        file_answers.pop_front();
        return answer;
    });
    // Every shell request is recorded and reported Started without running anything, and the
    // error-text argument is left untouched.
    platform::set_shell_handler([this](const platform::ShellRequest& request, QString*) {
        shell_requests.append(request);
        return platform::ShellOutcome::Started;
    });
    platform::set_error_box_handler([this](const QString& title, const QString& text) {
        error_boxes.append({title, text});
    });
    // Throwing ProcessEnded unwinds from the program's exit path back into the test, where
    // exit_code_of can catch it.
    set_terminate_handler([](int code) { throw ProcessEnded{code}; });
}

TestEnvironment::~TestEnvironment()
{
    // Empty std::function values clear the seams, so no lambda holding this is left behind once
    // the object is gone.
    prompts::set_box_responder({});
    prompts::set_file_responder({});
    platform::set_shell_handler({});
    platform::set_error_box_handler({});
    set_terminate_handler({});
    window_icon_sources() = IconSources();
    qputenv("APPDATA", old_appdata_);
    qputenv("TMPDIR", old_tmpdir_);
}

QString TestEnvironment::base_dir() const
{
    return BASE_DIR;
}

QString TestEnvironment::app_data_dir() const
{
    return APP_DATA_DIR;
}

QString TestEnvironment::temp_dir() const
{
    return TEMP_DIR;
}

QString TestEnvironment::path(const QString& relative) const
{
    return QDir(root_.path()).filePath(relative);
}

void TestEnvironment::write_file(const QString& file_path, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(file_path).absolutePath());
    QFile file(file_path);
    // A file that cannot be opened ends the whole test run through qFatal. Missing parent folders
    // have been made by mkpath just before.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file_path));
    file.write(bytes);
}

QByteArray TestEnvironment::read_file(const QString& file_path)
{
    QFile file(file_path);
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
