#include "mainwindow/appinstaller.h"

#include "app/processexit.h"
#include "app/prompts.h"
#include "app/paths.h"
#include "app/translator.h"
#include "catalogue/atomicfile.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <exception>

namespace {

// The four top-level keys every reader of the catalogue may rely on, in the order in which
// a load appends the missing ones.
void add_missing_top_level_keys(const JsonRef& catalogue)
{
    if (!catalogue->contains("TabStructure"))
        catalogue->set("TabStructure", JsonValue::make_array());
    if (!catalogue->contains("AppCategories"))
        catalogue->set("AppCategories", JsonValue::make_object());
    if (!catalogue->contains("SystemActions"))
        catalogue->set("SystemActions", JsonValue::make_array());
    if (!catalogue->contains("WebLinks"))
        catalogue->set("WebLinks", JsonValue::make_object());
}

// Where the catalogue's previous contents are kept before apps.json is written over in place:
// beside the settings, in the per-user data folder.
QString copy_before_save(const QString& settings_file)
{
    return join_path(QFileInfo(settings_file).absolutePath(), QStringLiteral("apps-before-save.json"));
}

// The paragraph that names the copy and the time it was made (it may be much older than the
// last save), or nothing when no whole catalogue lies there.
QString kept_copy_paragraph(const QString& copy, const QString& language)
{
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly) || !is_json_object(file.readAll()))
        return QString();
    const QString date = QLocale(language).toString(QFileInfo(copy).lastModified(), QLocale::ShortFormat);
    return translator->get(QStringLiteral("config_copy_kept_text"),
                           QStringLiteral("The last whole catalogue, as of {date}, is kept in\n{copy}"),
                           {{QStringLiteral("date"), date}, {QStringLiteral("copy"), QDir::toNativeSeparators(copy)}});
}

} // namespace

void AppInstaller::load_config_data()
{
    const QString title = translator->get(QStringLiteral("config_file_not_found_title"));
    if (!QFileInfo::exists(app_config_file)) {
        prompts::critical(this, title,
                          translator->get(QStringLiteral("config_file_not_found_text"),
                                          {{QStringLiteral("path"), app_config_file}}));
        terminate_process(1);
    }

    QString error;
    try {
        QByteArray bytes = read_file_bytes(app_config_file);
        JsonRef catalogue = parse_json_object(bytes);
        add_missing_top_level_keys(catalogue);
        config = std::move(catalogue);
        _last_whole_config = std::move(bytes);
        return;
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    QString text = translator->get(QStringLiteral("config_file_load_error_text"),
                                   {{QStringLiteral("path"), app_config_file}, {QStringLiteral("error"), error}});
    // A save over apps.json in place that was cut short (the process ended, the drive went) can
    // leave it unreadable; the copy made before it still holds the catalogue.
    const QString copy = kept_copy_paragraph(copy_before_save(settings_file), current_lang_code);
    if (!copy.isEmpty())
        text += QStringLiteral("\n\n") + copy;
    // Without its catalogue the window has nothing to show: the process ends here, and
    // nothing of the caller runs after the box.
    prompts::critical(this, title, text);
    terminate_process(1);
}

bool AppInstaller::save_config_data()
{
    return _save_config_data(QString());
}

bool AppInstaller::_save_config_data(const QString& afterword)
{
    QString error;
    // Where the program folder admits no new file, the catalogue is written over in place;
    // the last whole catalogue is kept beside the settings first.
    InPlaceCopy copy(copy_before_save(settings_file), is_json_object, _last_whole_config);
    try {
        QByteArray bytes = write_json(config, NonAscii::Raw);
        if (replace_file(app_config_file, bytes, &error, &copy)) {
            _last_whole_config = std::move(bytes);
            return true;
        }
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    QString text = translator->get(QStringLiteral("config_save_error_text"),
                                   {{QStringLiteral("path"), app_config_file}, {QStringLiteral("error"), error}});
    // A file that is not whole after the failed save is not as before, whatever the caller
    // would add; that holds after every failed save until one goes through.
    QString last_paragraph = afterword;
    if (copy.damaged) {
        last_paragraph = translator->get(QStringLiteral("config_save_damaged_text"),
                                         QStringLiteral("apps.json may be damaged: it does not hold a whole catalogue."));
        const QString kept = kept_copy_paragraph(copy.path, current_lang_code);
        if (!kept.isEmpty())
            last_paragraph += QStringLiteral("\n") + kept;
    }
    if (!last_paragraph.isEmpty())
        text += QStringLiteral("\n\n") + last_paragraph;
    prompts::critical(this, translator->get(QStringLiteral("config_save_error_title")), text);
    return false;
}

bool AppInstaller::commit_config_change(const std::function<void()>& undo)
{
    // The box says that nothing of the change is kept, so the user knows to make it again
    // (or, when the file is damaged, where the last whole catalogue is kept).
    if (_save_config_data(translator->get(QStringLiteral("config_change_undone_text"))))
        return true;
    // The rows on screen still show the catalogue before the change, and so does the file
    // (or the copy); memory goes back too, so that a row's position again names its entry.
    undo();
    return false;
}
