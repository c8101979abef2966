// Linux stand-in for the Windows facilities: it does what the program expects as far as
// the system allows, so that the program starts, runs and is tested here.
#include "platform/native.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace native {
namespace {

// Treats each wchar_t as one code point, as it is 32 bits wide on Linux, and writes one to four
// bytes by its range: 0xE4 is below 0x800, so it becomes 0xC0|(0xE4>>6) = 0xC3 and then
// 0x80|(0xE4&0x3F) = 0xA4.
std::string to_utf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t wc : text) {
        auto cp = static_cast<char32_t>(wc);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The reverse of to_utf8: the lead byte gives the length and each following byte adds its low six
// bits, so C3 A4 gives length 2, 0xC3 & 0x1F = 3, then (3<<6)|0x24 = 0xE4. A sequence cut off at
// the end of the text keeps only the bytes present.
std::wstring from_utf8(const std::string& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // The mask keeps the lead byte's payload bits: five for length 2, four for length 3, three
        // for length 4.
        char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += static_cast<wchar_t>(cp);
        i += length;
    }
    return out;
}

bool is_web_address(const std::wstring& file)
{
    // A case-sensitive prefix test, since rfind starting at position 0 can only match at the
    // start.
    return file.rfind(L"http://", 0) == 0 || file.rfind(L"https://", 0) == 0;
}

// Starts a program without waiting for it; its standard streams go nowhere.
bool spawn_detached(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Searches PATH for args[0]; rc is zero on success and an error number otherwise.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    // Reap it in the background so that it leaves no zombie behind.
    std::thread([pid] { int status = 0; waitpid(pid, &status, 0); }).detach();
    return true;
}

} // namespace

void set_app_user_model_id(const std::wstring&)
{
    // Windows only: groups the taskbar buttons. Nothing to do here.
}

void show_error_box(const std::wstring& title, const std::wstring& text)
{
    std::cerr << "[" << to_utf8(title) << "] " << to_utf8(text) << std::endl;
}

bool process_is_running(std::int64_t pid)
{
    // Zero and negative values would make kill address process groups or every process, and larger
    // values do not fit pid_t.
    if (pid <= 0 || pid > INT32_MAX)
        return false;
    // Signal 0 delivers nothing and only checks that the process exists and may be signalled; a
    // zombie not yet reaped still counts.
    if (kill(static_cast<pid_t>(pid), 0) == 0)
        return true;
    return errno == EPERM; // it exists, but belongs to someone else
}

std::wstring executable_path()
{
    std::vector<char> buffer(4096);
    // readlink writes no terminating zero, so the returned length alone bounds the path.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return {};
    return from_utf8(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

std::string system_locale_name()
{
    // The first variable that is set and not empty decides; the later ones are not looked at.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string name(value);
        // For "de_DE.UTF-8@euro" this keeps "de_DE"; a value with neither sign is kept whole.
        name = name.substr(0, name.find_first_of(".@")); // drop the encoding and modifier
        // The plain locales name no language, and the search ends here instead of trying the next
        // variable.
        if (name == "C" || name == "POSIX")
            return {};
        return name;
    }
    return {};
}

bool make_private_folder(const std::wstring& path, std::wstring* error)
{
    const auto fail = [error](const std::string& why) {
        if (error)
            *error = from_utf8(why);
        return false;
    };
    const std::string name = to_utf8(path);
    // After the umask a new folder has at most 0700; an existing entry falls through to the checks
    // below, and any other failure ends here.
    if (mkdir(name.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(std::strerror(errno));
    // Checked and tightened through a handle of the folder itself: a link put in its place
    // between the two steps is refused, never followed.
    const int folder = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // O_DIRECTORY makes a file fail with ENOTDIR, and O_NOFOLLOW makes a symbolic link fail with
    // ELOOP.
    if (folder < 0)
        return fail(errno == ENOTDIR || errno == ELOOP ? "kein Ordner, sondern eine Datei oder ein Verweis"
                                                       : std::strerror(errno));
    struct stat info {};
    bool ok = fstat(folder, &info) == 0;
    if (ok && info.st_uid != geteuid()) {
        close(folder);
        return fail("gehört einem anderen Benutzer");
    }
    // Masking with 07777 takes in the setuid, setgid and sticky bits too, so any mode other than
    // exactly 0700 is set anew.
    if (ok && (info.st_mode & 07777) != 0700)
        ok = fchmod(folder, 0700) == 0;
    // close may change errno, so the reason from fstat or fchmod is kept first.
    const int saved = errno;
    close(folder);
    return ok || fail(std::strerror(saved));
}

ShellResult shell_execute(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters)
{
    // There is no shell with verbs here: web addresses go to the desktop's browser, every
    // other request is only told on the error stream.
    if (verb == L"open" && is_web_address(file)) {
        // What the browser does is not seen; a failed spawn is only reported on the error stream,
        // and the result still says ok.
        if (!spawn_detached({"xdg-open", to_utf8(file)}))
            std::cerr << "Tarnivo: kein Browser gefunden für " << to_utf8(file) << std::endl;
        return {};
    }
    std::cerr << "Tarnivo (shell): " << to_utf8(verb) << " " << to_utf8(file);
    if (!parameters.empty())
        std::cerr << " " << to_utf8(parameters);
    std::cerr << std::endl;
    return {};
}

CommandResult run_hidden_command(const std::wstring& command_line)
{
    CommandResult result;
    int pipe_fds[2];
    // O_CLOEXEC keeps both ends out of any other program this process starts; the child's standard
    // output is a dup2 copy, which does not carry the flag.
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    const std::string command = to_utf8(command_line);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end, or read below would never see end of file after the
    // shell exits.
    close(pipe_fds[1]);
    if (rc != 0) {
        close(pipe_fds[0]);
        // posix_spawn returns the error number rather than setting errno.
        result.error = std::strerror(rc);
        return result;
    }
    result.started = true;
    char buffer[4096];
    // Reads until end of file and retries a read cut short by a signal; the output is drained
    // before waiting, so a child with much output is not left stuck on a full pipe.
    for (;;) {
        const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n > 0)
            result.output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(pipe_fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A shell ended by a signal has no exit status and reports -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace native
