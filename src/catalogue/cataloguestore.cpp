#include "mainwindow/appinstaller.h"

#include "app/processexit.h"
#include "app/prompts.h"
#include "app/paths.h"
#include "app/translator.h"
#include "catalogue/atomicfile.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"

#include <QDir>
#include <QFileInfo>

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
        JsonRef catalogue = read_json_object_file(app_config_file);
        add_missing_top_level_keys(catalogue);
        config = std::move(catalogue);
        return;
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    QString text = translator->get(QStringLiteral("config_file_load_error_text"),
                                   {{QStringLiteral("path"), app_config_file}, {QStringLiteral("error"), error}});
    // A save over apps.json in place that was cut short (the process ended, the drive went) can
    // leave it unreadable; the copy made before it still holds the catalogue.
    const QString copy = copy_before_save(settings_file);
    if (QFileInfo(copy).isFile())
        text += QStringLiteral("\n\n")
            + translator->get(QStringLiteral("config_load_copy_text"),
                              QStringLiteral("The catalogue as it was before its last save over apps.json is kept in\n{copy}"),
                              {{QStringLiteral("copy"), QDir::toNativeSeparators(copy)}});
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
    // its previous contents are kept beside the settings first.
    InPlaceCopy copy{copy_before_save(settings_file)};
    try {
        if (replace_file(app_config_file, write_json(config, NonAscii::Raw), &error, &copy))
            return true;
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    QString text = translator->get(QStringLiteral("config_save_error_text"),
                                   {{QStringLiteral("path"), app_config_file}, {QStringLiteral("error"), error}});
    // A file that the failed write left damaged is not as before, whatever the caller would add.
    const QString last_paragraph = copy.damaged
        ? translator->get(QStringLiteral("config_save_damaged_text"),
                          QStringLiteral("apps.json may be damaged: it could not be put back as it was. "
                                         "The catalogue as it was before this save is kept in\n{copy}"),
                          {{QStringLiteral("copy"), QDir::toNativeSeparators(copy.path)}})
        : afterword;
    if (!last_paragraph.isEmpty())
        text += QStringLiteral("\n\n") + last_paragraph;
    prompts::critical(this, translator->get(QStringLiteral("config_save_error_title")), text);
    return false;
}

bool AppInstaller::commit_config_change(const std::function<void()>& undo)
{
    // The box says that nothing of the change is kept, so the user knows to make it again
    // (or, when the file was left damaged, where the previous catalogue is kept).
    if (_save_config_data(translator->get(QStringLiteral("config_change_undone_text"))))
        return true;
    // The rows on screen still show the catalogue before the change, and so does the file
    // (or the copy); memory goes back too, so that a row's position again names its entry.
    undo();
    return false;
}
