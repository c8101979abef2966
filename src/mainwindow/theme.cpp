#include "mainwindow/appinstaller.h"
#include "mainwindow/stylesheets.h"

void AppInstaller::set_theme(const QString& theme_name)
{
    // Nothing remembers the choice: every start is dark again.
    if (theme_name == QLatin1String("dark"))
        setStyleSheet(QString::fromUtf8(DARK_STYLESHEET));
    else
        setStyleSheet(QString::fromUtf8(LIGHT_STYLESHEET));
}
