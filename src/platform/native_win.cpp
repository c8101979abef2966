// The Windows facilities of Tarnivo, called directly through the Win32 API.
#include "platform/native.h"

#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <vector>

namespace native {
namespace {

// Measures first with a null buffer, which returns the byte count, then converts into a string of
// that size; an empty text returns before either call.
std::string narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring last_error_text(DWORD code)
{
    wchar_t* buffer = nullptr;
    // ALLOCATE_BUFFER makes the system allocate the text and store its address through the
    // pointer-to-pointer cast, which is why LocalFree follows.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : L"Windows error " + std::to_wstring(code);
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    return text;
}

// What a ShellExecuteW answer of 32 or less means when the last error does not say more. The
// low values are the system's own error codes.
std::wstring shell_error_text(INT_PTR answer)
{
    switch (answer) {
    case 0:
    case SE_ERR_OOM:
        return L"Not enough memory to start it (ShellExecute " + std::to_wstring(answer) + L")";
    case SE_ERR_SHARE:
        return L"A sharing violation occurred (ShellExecute 26)";
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
        return L"No program is registered for this file or address (ShellExecute " + std::to_wstring(answer) + L")";
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return L"The program did not take the request (ShellExecute " + std::to_wstring(answer) + L")";
    case SE_ERR_DLLNOTFOUND:
        return L"A required library was not found (ShellExecute 32)";
    // Lower values such as 2 (file not found) are system error codes and get the system's own
    // text.
    default:
        return last_error_text(static_cast<DWORD>(answer));
    }
}

std::wstring command_processor()
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ComSpec", buffer, MAX_PATH);
    // Zero means ComSpec is unset, and a value too long for the buffer returns the size it would
    // need, never below MAX_PATH; either case falls back to cmd.exe.
    if (length > 0 && length < MAX_PATH)
        return std::wstring(buffer, length);
    return L"cmd.exe";
}

} // namespace

void set_app_user_model_id(const std::wstring& app_id)
{
    // Looked up at run time: a missing export must not stop the program from starting.
    using SetIdFunction = HRESULT(WINAPI*)(PCWSTR);
    HMODULE shell32 = LoadLibraryW(L"shell32.dll");
    if (!shell32)
        return;
    auto set_id = reinterpret_cast<SetIdFunction>(
        reinterpret_cast<void*>(GetProcAddress(shell32, "SetCurrentProcessExplicitAppUserModelID")));
    if (set_id)
        set_id(app_id.c_str());
}

void show_error_box(const std::wstring& title, const std::wstring& text)
{
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

bool process_is_running(std::int64_t pid)
{
    // Windows process ids are DWORDs, so anything outside 1 to 0xFFFFFFFF is refused without
    // opening.
    if (pid <= 0 || pid > 0xFFFFFFFFLL)
        return false;
    // SYNCHRONIZE is the only right needed to wait; a process that cannot be opened, whether gone
    // or denied, counts as not running.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return false;
    // A zero timeout only samples the state: a running process is unsignalled and gives
    // WAIT_TIMEOUT, while an ended one whose object still exists is signalled.
    const DWORD wait = WaitForSingleObject(process, 0);
    CloseHandle(process);
    return wait == WAIT_TIMEOUT;
}

std::wstring executable_path()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // A path that does not fit is cut and its length equals the buffer size, so the buffer
        // doubles, from 260 to 520 to 1040 characters, until one fits.
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::string system_locale_name()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0)
        return {};
    std::string text = narrow(name);
    // Every hyphen is replaced, so a name with a script part such as "sr-Latn-RS" becomes
    // "sr_Latn_RS".
    for (char& c : text) {
        if (c == '-')
            c = '_'; // "de-DE" as language_TERRITORY
    }
    return text;
}

bool make_private_folder(const std::wstring& path, std::wstring* error)
{
    if (CreateDirectoryW(path.c_str(), nullptr))
        return true;
    const DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS) {
        if (error)
            *error = last_error_text(code);
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Reparse points include symbolic links and junctions; both are refused like a file.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (error)
            *error = L"kein Ordner, sondern eine Datei oder ein Verweis";
        return false;
    }
    // An existing folder is accepted with its owner and access list left as they are.
    return true;
}

ShellResult shell_execute(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters)
{
    // Cleared first so that an error left by an earlier call is not read below as this call's
    // reason.
    SetLastError(ERROR_SUCCESS);
    const auto answer = reinterpret_cast<INT_PTR>(ShellExecuteW(
        nullptr, verb.c_str(), file.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL));
    // Values above 32 mean the shell started what was asked; anything else is a failure, a
    // declined elevation included (then the last error says "canceled by the user").
    if (answer > 32)
        return {};
    ShellResult result;
    result.ok = false;
    const DWORD last = GetLastError();
    result.cancelled = last == ERROR_CANCELLED;
    // The last error wins when it is set; otherwise the answer itself is translated.
    result.error = last != ERROR_SUCCESS ? last_error_text(last) : shell_error_text(answer);
    return result;
}

CommandResult run_hidden_command(const std::wstring& command_line)
{
    CommandResult result;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
        result.error = narrow(last_error_text(GetLastError()));
        return result;
    }
    // Both ends were created inheritable so that the child gets the write end; the read end is
    // made private again so that the child holds no copy of it.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);

    // The processor path is quoted because it may hold spaces; the command line follows /c as
    // given, for the processor to parse.
    std::wstring line = L"\"" + command_processor() + L"\" /c " + command_line;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command buffer, so it gets line's writable data;
    // inheriting handles is needed for the pipe, and CREATE_NO_WINDOW gives the console program no
    // window.
    const BOOL created = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    // Closing the parent's write end lets ReadFile end the loop below once the child and anything
    // it started have closed theirs.
    CloseHandle(write_end);
    if (!created) {
        result.error = narrow(last_error_text(GetLastError()));
        CloseHandle(read_end);
        return result;
    }
    result.started = true;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &count, nullptr) && count > 0)
        result.output.append(buffer, count);
    CloseHandle(read_end);
    // Waited on only after the pipe is drained, so a child with much output cannot stall on a full
    // pipe.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 1;
    GetExitCodeProcess(process.hProcess, &exit_code);
    // Large status values such as 0xC0000005 turn negative in this cast.
    result.exit_code = static_cast<int>(exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

} // namespace native
