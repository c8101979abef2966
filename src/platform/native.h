#pragma once

#include <cstdint>
#include <string>

// The operating-system facilities that Tarnivo needs, in plain C++ so that the Windows half
// (native_win.cpp) builds without Qt; the rest of the program reaches them through
// platform.h. native_posix.cpp is the stand-in that lets the program run and be tested on
// Linux.
namespace native {

// Gives the process its application user model id (taskbar grouping and icon). Errors are ignored.
void set_app_user_model_id(const std::wstring& app_id);

// A blocking error box without owner window: one OK button and the error icon.
void show_error_box(const std::wstring& title, const std::wstring& text);

// Whether a process with this id exists and has not ended.
bool process_is_running(std::int64_t pid);

// Absolute path of the running program file; empty when the system does not tell.
std::wstring executable_path();

// The user's locale as language and territory joined by "_" ("de_DE"); empty when the
// system names none.
std::string system_locale_name();

// Creates the folder (its parent must exist) so that only this user may enter it, or takes an
// existing one that is a real folder of this user and makes it private. False with `error`
// set when the name is taken by anything else: a file, a link, a folder of another user.
// Windows: the user's temporary folder is private already; a folder or a link is checked.
bool make_private_folder(const std::wstring& path, std::wstring* error);

struct ShellResult {
    bool ok = true;
    bool cancelled = false; // the user declined the elevation prompt
    std::wstring error;
};

// Asks the shell to act on a file, program or address with a verb ("open", "runas"):
// no owner window, no working folder, a normal window. A failure with its reason when the
// shell could not start it: a missing file, no program for the address, a declined
// elevation (then also `cancelled`). What the started program then does is not reported.
ShellResult shell_execute(const std::wstring& verb, const std::wstring& file,
                          const std::wstring& parameters);

struct CommandResult {
    bool started = false; // the command processor could be started
    int exit_code = -1;
    std::string output; // standard output, raw bytes
    std::string error;  // why it could not be started
};

// Runs one command line through the command processor without a window, captures its
// standard output and waits for it to end, without a time limit. Call it off the GUI thread.
CommandResult run_hidden_command(const std::wstring& command_line);

} // namespace native
