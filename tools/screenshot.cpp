// Shows the main window with the catalogue of a program folder and saves a picture of it in
// the dark and in the light look; given two more names, also a picture of the context menu of
// the first row over the window and one of the entry editor for that row. The per-user and
// temporary folders are fresh ones, so the pictures never show the settings of whoever runs it.
//
//   tarnivo_screenshot <program folder> <dark.png> <light.png> [<row menu.png> <editor.png>]
//
// Run it under a real X server for the fonts and emoji of a desktop:
//   xvfb-run -s "-screen 0 1400x900x24" build/tools/tarnivo_screenshot build docs/screenshot-dark.png
//       docs/screenshot-light.png docs/screenshot-row-menu.png docs/screenshot-editor.png
#include "app/paths.h"
#include "app/translator.h"
#include "editing/editdialog.h"
#include "icons/iconsources.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appentrywidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The window with the real context menu of a row open over it, its edit item under the pointer.
QPixmap row_menu_picture(AppInstaller& window, AppEntryWidget* row)
{
    QPixmap picture;
    QTimer::singleShot(300, &window, [&window, &picture] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions) {
            if (action->text() == translator->get(QStringLiteral("context_menu_edit_entry")))
                menu->setActiveAction(action);
        }
        settle(150);
        picture = window.grab();
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
        menu->close(); // nothing chosen: nothing changes
    });
    const QPoint position(row->checkbox->width() / 3, row->checkbox->height() / 2);
    window.show_app_context_menu(position, row->checkbox, row->category.value_or(QString()), row->index);
    return picture;
}

// The first row as it looks under the pointer, and its entry in the details panel.
void hover_first_row(AppInstaller& window)
{
    if (window.checkboxes.isEmpty())
        return;
    if (AppEntryWidget* row = row_of(window.checkboxes.first())) {
        row->_set_hovered(true);
        row->_notify_details_panel();
    }
}

// The entry editor as it opens for the row.
QPixmap editor_picture(AppInstaller& window, AppEntryWidget* row)
{
    EditDialog dialog(QStringLiteral("app"), &window, row->action);
    dialog.show();
    settle(200);
    return dialog.grab();
}

bool save(const QPixmap& picture, const QString& path)
{
    if (!picture.isNull() && picture.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 6 && argc != 8) {
        std::fprintf(stderr,
                     "usage: %s <program folder> <dark.png> <light.png>"
                     " [<row menu.png> <editor.png> [<language code> <language.png>]]\n",
                     argv[0]);
        return 2;
    }
    QTemporaryDir scratch;
    qputenv("APPDATA", scratch.filePath(QStringLiteral("appdata")).toUtf8());
    qputenv("TMPDIR", scratch.filePath(QStringLiteral("tmp")).toUtf8());
    QDir().mkpath(scratch.filePath(QStringLiteral("tmp")));

    QApplication app(argc, argv);
    // The pictures show what the program folder holds; no icon download leaves the machine
    // (port 9 refuses at once).
    window_icon_sources().raw_base = QStringLiteral("http://127.0.0.1:9/raw/");
    window_icon_sources().listing_base = QStringLiteral("http://127.0.0.1:9/list/");
    init_program_paths(QString::fromLocal8Bit(argv[1]));
    translator = new Translator(QStringLiteral("en"));

    AppInstaller window(&app, QStringLiteral("en"));
    window.setWindowIcon(app_icon());
    window.resize(1280, 820);
    window.move(0, 0);
    QCursor::setPos(1279 + 100, 819 + 60); // off the window: only the row chosen below is hovered
    window.show();
    window.setUpdatesEnabled(true);

    // A few ticks and one row under the pointer, as in use.
    for (int index : {0, 2, 3}) {
        if (index < window.checkboxes.size())
            window.checkboxes[index]->setChecked(true);
    }
    hover_first_row(window);
    settle(400); // before the winget check writes its line

    const QStringList outputs{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    const QStringList themes{QStringLiteral("dark"), QStringLiteral("light")};
    for (int i = 0; i < 2; ++i) {
        window.set_theme(themes[i]);
        settle(150);
        window.update_selection_count(); // the selection line, not whatever winget said here
        if (!save(window.grab(), outputs[i]))
            return 1;
    }
    if (argc >= 6 && !window.checkboxes.isEmpty()) {
        // In the dark look, which the program starts with.
        window.set_theme(QStringLiteral("dark"));
        settle(150);
        window.update_selection_count();
        AppEntryWidget* row = row_of(window.checkboxes.first());
        if (!save(row_menu_picture(window, row), QString::fromLocal8Bit(argv[4]))
            || !save(editor_picture(window, row), QString::fromLocal8Bit(argv[5])))
            return 1;
    }
    if (argc == 8) {
        window.change_language(QString::fromLocal8Bit(argv[6]));
        window.set_theme(QStringLiteral("light"));
        hover_first_row(window); // the rebuilt tabs took the marks over
        settle(250);
        window.update_selection_count();
        if (!save(window.grab(), QString::fromLocal8Bit(argv[7])))
            return 1;
    }
    return 0;
}
