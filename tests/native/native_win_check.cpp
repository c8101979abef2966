// Checks the Win32 half of the platform layer; built with the mingw cross compiler and,
// where wine is at hand, run under it.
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

} // namespace

int main()
{
    native::set_app_user_model_id(L"Ostrelda.Tarnivo");
    check(native::process_is_running(GetCurrentProcessId()), "this process runs");
    check(!native::process_is_running(0), "process id 0 does not run");
    const std::wstring exe = native::executable_path();
    check(exe.size() > 4 && exe.substr(exe.size() - 4) == L".exe", "own path ends in .exe");
    const native::CommandResult echo = native::run_hidden_command(L"echo tarnivo");
    check(echo.started && echo.exit_code == 0, "echo runs through the command processor");
    check(echo.output.rfind("tarnivo", 0) == 0, "its output is captured");
    const native::CommandResult failing = native::run_hidden_command(L"exit 3");
    check(failing.started && failing.exit_code == 3, "the exit code is reported");
    std::printf("locale: %s\n", native::system_locale_name().c_str());
    return failures == 0 ? 0 : 1;
}
