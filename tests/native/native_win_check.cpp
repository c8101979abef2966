// Runs the Win32 half of the platform layer; built with the mingw cross compiler and run
// under wine by .ci/mingw-check.
#include "platform/native.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void check(bool condition, const char* what)
{
    std::printf("%s: %s\n", condition ? "ok  " : "FAIL", what);
    if (!condition)
        ++failures;
}

std::wstring temp_path(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder, length) + name + L"-" + std::to_wstring(GetCurrentProcessId());
}

void check_processes()
{
    check(native::process_is_running(GetCurrentProcessId()), "this process runs");
    check(!native::process_is_running(0), "process id 0 does not run");

    // A child held before its first instruction runs; once let go, it ends by itself.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    wchar_t line[] = L"cmd.exe /c exit 0";
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &child)) {
        check(false, "a child process can be started");
        return;
    }
    check(native::process_is_running(child.dwProcessId), "a started child runs");
    ResumeThread(child.hThread);
    WaitForSingleObject(child.hProcess, 30000);
    check(!native::process_is_running(child.dwProcessId), "an ended child does not run");
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
}

void check_hidden_commands()
{
    const native::CommandResult echo = native::run_hidden_command(L"echo tarnivo");
    check(echo.started && echo.exit_code == 0, "echo runs through the command processor");
    check(echo.output.rfind("tarnivo", 0) == 0, "its output is captured");
    const native::CommandResult failing = native::run_hidden_command(L"exit 3");
    check(failing.started && failing.exit_code == 3, "the exit code is reported");
}

void check_shell()
{
    const std::wstring missing = temp_path(L"tarnivo-missing") + L"\\nothing.cmd";
    for (const wchar_t* verb : {L"open", L"runas"}) {
        const native::ShellResult result = native::shell_execute(verb, missing, L"");
        check(!result.ok, verb == std::wstring(L"open") ? "opening a missing file fails" : "elevating a missing file fails");
        check(!result.error.empty(), "the failure has a reason");
        check(!result.cancelled, "a missing file is no declined elevation");
    }
}

void check_private_folder()
{
    const std::wstring folder = temp_path(L"tarnivo-private");
    std::wstring error;
    check(native::make_private_folder(folder, &error), "a missing folder is created");
    check(native::make_private_folder(folder, &error), "an existing folder is taken");
    const std::wstring file = folder + L"\\file";
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(handle);
    error.clear();
    check(!native::make_private_folder(file, &error) && !error.empty(), "a file under the name is refused");
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace

int main()
{
    native::set_app_user_model_id(L"Ostrelda.Tarnivo");
    const std::wstring exe = native::executable_path();
    check(exe.size() > 4 && exe.substr(exe.size() - 4) == L".exe", "own path ends in .exe");
    check_processes();
    check_hidden_commands();
    check_shell();
    check_private_folder();
    std::printf("locale: %s\n", native::system_locale_name().c_str());
    return failures == 0 ? 0 : 1;
}
