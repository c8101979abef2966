#include "mainwindow/appinstaller.h"

#include "app/paths.h"
#include "app/prompts.h"
#include "app/translator.h"
#include "catalogue/atomicfile.h"
#include "catalogue/backuparchive.h"
#include "catalogue/cataloguecheck.h"
#include "catalogue/jsonreader.h"
#include "mainwindow/windowgeometry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>

#include <exception>

namespace {

const QString kCatalogueMember = QStringLiteral("apps.json");
const QString kSettingsMember = QStringLiteral("settings.json");
const QString kBackupFilter = QStringLiteral("Tarnivo Backup (*.zip)");

[[noreturn]] void fail(const QString& message)
{
    throw BackupError(message.toStdString());
}

// The program writes only geometries that it can restore; one that cannot be restored is
// not the program's own and is refused rather than kept in the settings file.
std::optional<QString> settings_problem(const JsonRef& settings)
{
    const JsonRef geometry = settings->get("window_geometry");
    if (!geometry || !geometry->is_string() || geometry->as_utf8().empty())
        return std::nullopt;
    if (window_geometry_restorable(QByteArray::fromHex(QByteArray::fromStdString(geometry->as_utf8()))))
        return std::nullopt;
    return QStringLiteral("the window geometry cannot be restored");
}

// An archive's documents are outside input: each must read the way the program will read
// it before it may replace anything, and the catalogue must be one the window can show.
void check_document(const QByteArray& bytes, const QString& key, bool is_catalogue)
{
    std::optional<QString> error;
    try {
        const JsonRef document = parse_json(bytes);
        if (!document->is_object())
            error = QStringLiteral("the top level of the document is not a JSON object");
        else if (is_catalogue)
            error = catalogue_display_problem(document);
        else
            error = settings_problem(document);
    } catch (const JsonError& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (error)
        fail(translator->get(key, {{QStringLiteral("error"), *error}}));
}

QString saved_as_error(const QString& path, const QSaveFile& file)
{
    return QStringLiteral("%1: %2").arg(path, file.errorString());
}

// Replaces both files, or neither as far as the file system allows: both are written in
// full beside their targets first, and a catalogue already moved into place is put back
// when the settings file then cannot follow.
void replace_catalogue_and_settings(const QString& catalogue_path, const QByteArray& catalogue,
                                    const QString& settings_path, const QByteArray& settings)
{
    for (const QString& path : {catalogue_path, settings_path}) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("cannot create the folder '%1'").arg(folder));
    }
    QSaveFile catalogue_file(catalogue_path);
    QSaveFile settings_file(settings_path);
    if (!write_pending(catalogue_file, catalogue))
        fail(saved_as_error(catalogue_path, catalogue_file));
    if (!write_pending(settings_file, settings))
        fail(saved_as_error(settings_path, settings_file));

    QFile previous_file(catalogue_path);
    const bool had_catalogue = previous_file.open(QIODevice::ReadOnly);
    const QByteArray previous = had_catalogue ? previous_file.readAll() : QByteArray();
    previous_file.close();

    if (!catalogue_file.commit())
        fail(saved_as_error(catalogue_path, catalogue_file));
    if (!settings_file.commit()) {
        const QString error = saved_as_error(settings_path, settings_file);
        QString ignored;
        if (had_catalogue)
            replace_file(catalogue_path, previous, &ignored);
        else
            QFile::remove(catalogue_path);
        fail(error);
    }
}

} // namespace

void AppInstaller::export_settings()
{
    // Also when the dialog is then cancelled: the file holds the marks of this moment.
    save_settings();

    const QString proposed =
        join_path(join_path(QDir::toNativeSeparators(QDir::homePath()), QStringLiteral("Documents")),
                  QStringLiteral("tarnivo_backup.zip"));
    const QString target =
        prompts::save_file_name(this, translator->get(QStringLiteral("export_dialog_title")), proposed, kBackupFilter);
    if (target.isEmpty())
        return;

    try {
        QList<BackupMember> members;
        if (QFileInfo::exists(app_config_file))
            members.append(BackupMember{kCatalogueMember, app_config_file});
        if (QFileInfo::exists(settings_file))
            members.append(BackupMember{kSettingsMember, settings_file});
        write_backup_archive(target, members);
        prompts::information(this, translator->get(QStringLiteral("export_success_title")),
                             translator->get(QStringLiteral("export_success_text"), {{QStringLiteral("path"), target}}));
    } catch (const std::exception& failure) {
        prompts::critical(this, translator->get(QStringLiteral("export_error_title")),
                          translator->get(QStringLiteral("export_error_text"),
                                          {{QStringLiteral("error"), QString::fromUtf8(failure.what())}}));
    }
}

void AppInstaller::import_settings()
{
    const QString archive =
        prompts::open_file_name(this, translator->get(QStringLiteral("import_dialog_title")), QString(), kBackupFilter);
    if (archive.isEmpty())
        return;
    if (!prompts::question(this, translator->get(QStringLiteral("import_confirm_title")),
                           translator->get(QStringLiteral("import_confirm_text"))))
        return;

    try {
        const QList<QByteArray> members = read_backup_members(archive, {kCatalogueMember, kSettingsMember});
        check_document(members.at(0), QStringLiteral("import_invalid_catalogue"), true);
        check_document(members.at(1), QStringLiteral("import_invalid_settings"), false);
        // Always our own two paths, never a path named by the archive.
        replace_catalogue_and_settings(app_config_file, members.at(0), settings_file, members.at(1));

        if (search_bar)
            search_bar->clear(); // ends a search that is shown and brings the tabs back
        load_config_data();
        rebuild_all_tabs();
        load_settings(); // the imported marks and geometry; the language stays as it is
        update_selection_count();
        prompts::information(this, translator->get(QStringLiteral("import_success_title")),
                             translator->get(QStringLiteral("import_success_text")));
    } catch (const std::exception& failure) {
        prompts::critical(this, translator->get(QStringLiteral("import_error_title")),
                          translator->get(QStringLiteral("import_error_text"),
                                          {{QStringLiteral("error"), QString::fromUtf8(failure.what())}}));
    }
}
