#pragma once

#include <QIcon>
#include <QString>

// What the program is and where it keeps its files. Everything is computed once by
// init_program_paths(), before the start-up sequence runs, and never changes afterwards.

inline constexpr char APP_VERSION[] = "1.1.15.0";
inline constexpr char APP_ID[] = "Ostrelda.Tarnivo";
inline constexpr char APP_ACTIVATION_SERVER_NAME[] = "Ostrelda.Tarnivo.activate";
inline constexpr int APP_NAME_COLUMN_WIDTH = 250; // pixel width of the name column of a row

extern QString BASE_DIR;             // the folder of the program file
extern QString APP_DATA_DIR;         // per-user data folder, "<APPDATA>/Tarnivo"
extern QString PROD_APP_CONFIG_FILE; // BASE_DIR/apps.json
extern QString PROD_SETTINGS_FILE;   // APP_DATA_DIR/settings.json
extern QString TEMP_DIR;             // the system's temporary folder
extern QString CACHE_DIR;            // TEMP_DIR/tarnivo_cache
extern QString BRANDS_DIR;           // BASE_DIR/brands
extern QString TEMP_SCRIPT_FILE_CMD; // TEMP_DIR/tarnivo_run.cmd

// Joins a folder and a name with the platform's separator.
QString join_path(const QString& folder, const QString& name);

// Computes every path above from the program's own location and the environment, and
// creates the per-user data folder. `base_dir` replaces the program folder (tests).
void init_program_paths(const QString& base_dir = QString());

// The program folder joined with a path written with forward slashes ("icons/logo.ico").
QString resource_path(const QString& relative_path);

// The program's icon: icons/logo.ico, else icons/logo.png, else an empty icon.
QIcon app_icon();

// "<APPDATA>/Tarnivo" (the home folder stands in when APPDATA is not set), created when
// missing; "<temp>/Tarnivo" when it cannot be created.
QString get_app_data_dir();

// Gives the process its Windows application user model id; failures are ignored.
void set_windows_app_id();
