/*
 * Runs the program's start sequence inside one try block. Before each stage it records in `step`
 * which stage is running, so an exception from any stage ends in an error box that names that
 * stage. The stages run in this order: app id, the QApplication object, the icon, the
 * single-instance check, the config file check, the language, the global translator, the main
 * window, the activation server, showing the window, and the event loop. choose_language decides
 * the language from the settings file and falls back to the system locale.
 */
#include "app/startup.h"

#include "app/paths.h"
#include "app/processexit.h"
#include "app/singleinstance.h"
#include "app/translator.h"
#include "catalogue/jsonreader.h"
#include "mainwindow/appinstaller.h"
#include "platform/platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <exception>
#include <typeinfo>

#if defined(__GNUC__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace {

// Milliseconds handed to end_process_after together with the exit code.
constexpr int EXIT_DEADLINE_MS = 1000;

QString type_name(const std::type_info& type)
{
#if defined(__GNUC__)
    int status = 0;
    // On GCC-style compilers, type.name() is mangled; for example, "St13runtime_error" demangles
    // to "std::runtime_error". The buffer is allocated with malloc, hence std::free. A status of 0
    // means success.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && demangled) {
        QString name = QString::fromLatin1(demangled);
        std::free(demangled);
        return name;
    }
#endif
    // When demangling fails or is unavailable, the raw name is shown.
    return QString::fromLatin1(type.name());
}

// C++ keeps no stack trace with its exceptions; the box names the start-up step that failed.
void show_fatal_error(const QString& type, const QString& message, const QString& step)
{
    // The multi-argument arg fills %1, %2 and %3 in one pass, so a "%" inside the error message is
    // not read as a placeholder.
    const QString text = QStringLiteral("Ein schwerwiegender Fehler ist aufgetreten, der den Start der Anwendung verhindert hat.\n\n"
                                        "Fehlerdetails:\n%1: %2\n\nTraceback:\n  Start-up step: %3")
                             .arg(type, message, step);
    platform::show_error_box(QStringLiteral("Unerwarteter Startfehler"), text);
}

} // namespace

QString language_of_locale(const QString& locale_name)
{
    // A name without "_" comes back whole: "pt" gives "pt", and "" gives "".
    return locale_name.section(u'_', 0, 0);
}

QString choose_language(const QString& settings_file_path)
{
    // A missing settings file gives "en" directly, without asking the system locale, unlike an
    // unreadable file.
    if (!QFileInfo::exists(settings_file_path))
        return QStringLiteral("en");
    QString code;
    try {
        const JsonRef settings = read_json_object_file(settings_file_path);
        if (const auto language = settings->string_member("language"))
            code = *language; // a value that is not a text counts as missing
    } catch (const JsonError&) {
        // An unreadable or invalid settings file is treated like a missing language, so the system
        // locale decides.
        code.clear();
    }
    if (!code.isEmpty())
        return code;
    const QString locale_name = platform::system_locale_name();
    if (locale_name.isEmpty())
        return QStringLiteral("en");
    return language_of_locale(locale_name);
}

int run_tarnivo(int argc, char** argv)
{
    // This call sits outside the try block, so an exception from it is not shown in the error box.
    init_program_paths();
    // `step` is updated before each stage, so the catch handlers name the stage that threw.
    QString step = QStringLiteral("1: application id");
    try {
        set_windows_app_id();

        step = QStringLiteral("2: application object");
        // The window declared later in this block is destroyed before this application object,
        // because locals are destroyed in reverse order.
        QApplication app(argc, argv);
        step = QStringLiteral("3: application icon");
        const QIcon icon = app_icon(); // read once: the file holds several pictures to decode
        app.setWindowIcon(icon);

        step = QStringLiteral("4: single instance");
        // Losing the lock is a normal exit with code 0, after either notifying the running copy or
        // telling the user.
        if (!acquire_single_instance()) {
            if (!notify_existing_instance())
                show_already_running_message();
            return 0;
        }

        step = QStringLiteral("6: catalogue check");
        const QString settings_file_path = PROD_SETTINGS_FILE;
        const QString app_config_path = PROD_APP_CONFIG_FILE;
        // A missing config file ends with code 1 after its own box, without going through the
        // catch handlers.
        if (!QFileInfo::exists(app_config_path)) {
            platform::show_error_box(QStringLiteral("Kritischer Fehler"),
                                     QStringLiteral("Die Konfigurationsdatei '%1' wurde nicht gefunden. "
                                                    "Das Programm kann nicht starten.")
                                         .arg(app_config_path));
            return 1;
        }

        step = QStringLiteral("7: language");
        const QString lang_code = choose_language(settings_file_path);
        step = QStringLiteral("8: translator");
        // Assigned to the global before the window is built, because tr_text dereferences
        // `translator` without checking it. Nothing here deletes it.
        translator = new Translator(lang_code);

        step = QStringLiteral("9: main window");
        AppInstaller main_window(&app, lang_code);
        main_window.setWindowIcon(icon);
        step = QStringLiteral("11: activation server");
        // The server's parent is main_window, so it is deleted when the window leaves scope.
        main_window._activation_server = start_activation_server(&main_window);
        step = QStringLiteral("12: showing the window");
        main_window.show();
        main_window.setUpdatesEnabled(true);

        step = QStringLiteral("14: event loop");
        const int code = app.exec();
        // The window is closed and its settings are saved; what the rest of the end does
        // (stopping the icon downloads, tearing down Qt) may take a moment, never longer.
        end_process_after(code, EXIT_DEADLINE_MS);
        return code;
    } catch (const std::exception& error) {
        // typeid on the caught reference gives the thrown type. For example, the
        // std::runtime_error from acquire_single_instance, raised when the lock folder cannot be
        // created, shows as std::runtime_error.
        show_fatal_error(type_name(typeid(error)), QString::fromUtf8(error.what()), step);
    } catch (...) {
        show_fatal_error(QStringLiteral("unknown error"), QString(), step);
    }
    // Both catch handlers fall through to exit code 1.
    return 1;
}
