/*
 * Picks the dark sheet only for the exact name "dark" and the light one for any other name; the
 * label and placeholder steps run only once run_button and search_bar exist.
 */
#include "mainwindow/appinstaller.h"
#include "mainwindow/stylesheets.h"
#include "widgets/placeholdercolour.h"

#include <QLineEdit>

void AppInstaller::set_theme(const QString& theme_name)
{
    // Nothing remembers the choice: every start is dark again.
    const bool dark = theme_name == QLatin1String("dark");
    setStyleSheet(QString::fromUtf8(dark ? DARK_STYLESHEET : LIGHT_STYLESHEET));
    if (run_button)
        _keep_button_labels_whole();
    if (search_bar)
        keep_placeholder_colour(search_bar, QColor(QLatin1String(dark ? DARK_PLACEHOLDER_COLOUR : LIGHT_PLACEHOLDER_COLOUR)));
}
