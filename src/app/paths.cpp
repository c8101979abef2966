/*
 * Keeps the program's folders and files as globals that init_program_paths fills in one pass, each
 * built from BASE_DIR, the per-user folder or the temporary folder. resource_path and app_icon
 * read BASE_DIR, so they rely on that pass having run first. get_app_data_dir creates the per-user
 * folder as it computes it.
 */
#include "app/paths.h"

#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <iostream>

QString BASE_DIR;
QString APP_DATA_DIR;
QString PROD_APP_CONFIG_FILE;
QString PROD_SETTINGS_FILE;
QString TEMP_DIR;
QString CACHE_DIR;
QString BRANDS_DIR;
QString TEMP_SCRIPT_FILE_CMD;

QString join_path(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

namespace {

QString program_folder()
{
    const QString exe = platform::executable_path();
    // With no executable path the working directory is used, returned as Qt gives it, without
    // native separators.
    if (exe.isEmpty())
        return QDir::currentPath();
    return QDir::toNativeSeparators(QFileInfo(exe).absolutePath());
}

} // namespace

void init_program_paths(const QString& base_dir)
{
    // Later paths are built from BASE_DIR, APP_DATA_DIR and TEMP_DIR, so those three must be
    // assigned before the lines that use them.
    BASE_DIR = base_dir.isEmpty() ? program_folder() : QDir::toNativeSeparators(base_dir);
    APP_DATA_DIR = get_app_data_dir();
    PROD_APP_CONFIG_FILE = join_path(BASE_DIR, QStringLiteral("apps.json"));
    PROD_SETTINGS_FILE = join_path(APP_DATA_DIR, QStringLiteral("settings.json"));
    TEMP_DIR = QDir::toNativeSeparators(QDir::tempPath());
    CACHE_DIR = join_path(TEMP_DIR, QStringLiteral("tarnivo_cache"));
    BRANDS_DIR = join_path(BASE_DIR, QStringLiteral("brands"));
    TEMP_SCRIPT_FILE_CMD = join_path(TEMP_DIR, QStringLiteral("tarnivo_run.cmd"));
}

QString resource_path(const QString& relative_path)
{
    return join_path(BASE_DIR, relative_path);
}

QIcon app_icon()
{
    for (const char* candidate : {"icons/logo.ico", "icons/logo.png"}) {
        const QString path = resource_path(QString::fromLatin1(candidate));
        if (QFileInfo::exists(path))
            return QIcon(path);
    }
    return QIcon();
}

QString get_app_data_dir()
{
    // Without APPDATA (never so on Windows, common elsewhere) the home folder takes its place,
    // as it does for the lock file.
    QString root = qEnvironmentVariable("APPDATA");
    if (root.isEmpty())
        root = QDir::homePath();
    const QString path = join_path(QDir::toNativeSeparators(root), QStringLiteral("Tarnivo"));
    // An existing path counts even if it is a file rather than a folder.
    if (QFileInfo::exists(path))
        return path;
    if (QDir().mkpath(path))
        return path;
    std::cerr << "Warnung: Konnte das APPDATA-Verzeichnis nicht erstellen: "
              << QStringLiteral("cannot create '%1'").arg(path).toStdString()
              << ". Nutze temporäres Verzeichnis." << std::endl;
    // The fallback is returned without being created, so it may not exist.
    return join_path(QDir::toNativeSeparators(QDir::tempPath()), QStringLiteral("Tarnivo"));
}

void set_windows_app_id()
{
    platform::set_app_user_model_id(QString::fromLatin1(APP_ID));
}
