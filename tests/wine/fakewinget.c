/* A stand-in for winget.exe under wine: records each call's arguments, as winget itself
 * would receive them, and ends with the exit code that FAKE_WINGET_EXIT gives (0 when unset).
 * One line per call in the file that FAKE_WINGET_LOG names: the arguments in UTF-8, separated
 * by the unit separator 0x1F. An executable, not a batch file: a batch file called from a
 * script without "call" would end that script. */
#include <windows.h>
#include <shellapi.h>
#include <stdlib.h>
#include <wchar.h>

int wmain(void)
{
    wchar_t log_path[MAX_PATH * 4];
    DWORD length = GetEnvironmentVariableW(L"FAKE_WINGET_LOG", log_path, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4)
        return 90;

    int argc = 0;
    LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv)
        return 91;
    size_t size = 2;
    for (int i = 1; i < argc; ++i)
        size += wcslen(argv[i]) + 1;
    wchar_t *line = calloc(size, sizeof(wchar_t));
    if (!line)
        return 92;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            wcscat(line, L"\x1F");
        wcscat(line, argv[i]);
    }
    wcscat(line, L"\n");

    int bytes = WideCharToMultiByte(CP_UTF8, 0, line, -1, NULL, 0, NULL, NULL);
    char *utf8 = malloc(bytes > 0 ? bytes : 1);
    if (!utf8 || WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, bytes, NULL, NULL) != bytes)
        return 93;
    HANDLE file = CreateFileW(log_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 94;
    DWORD written = 0;
    WriteFile(file, utf8, (DWORD)(bytes - 1), &written, NULL);
    CloseHandle(file);

    wchar_t code[16];
    if (GetEnvironmentVariableW(L"FAKE_WINGET_EXIT", code, 16) > 0)
        return _wtoi(code);
    return 0;
}
