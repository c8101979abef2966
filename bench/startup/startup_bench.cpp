// Start-up to window shown, timed from outside: the real program is started on an X server
// (run this under xvfb-run) and the clock stops when the server maps its first top-level
// window. The floor is a program that shows a bare QMainWindow, started the same way, in turn
// with the program (A B A B ...). Each start has a fresh per-user folder; every row's icon
// lies in the cache, so no start reaches for the network.

#include "benchcommon.h"

#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "icons/iconfilename.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int RUNS = 7;
constexpr int TIMEOUT_MS = 60000;

// Waits for MapNotify of a child of the root window, the only kind a program without a
// window manager maps.
class MapWatcher {
public:
    MapWatcher()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        ok_ = true;
    }
    ~MapWatcher() { xcb_disconnect(connection_); }

    bool ok() const { return ok_; }

    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    bool wait_for_map(int timeout_ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeout_ms) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
                std::free(event);
                if (mapped)
                    return true;
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&descriptor, 1, 50);
        }
        return false;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    bool ok_ = false;
};

void copy_tree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(path, target);
    }
}

// A program folder as an installation has it: the executable with its data beside it.
QString make_program_folder(const QString& root, const QString& name, const QByteArray& catalogue)
{
    const QString folder = QDir(root).filePath(name);
    QDir().mkpath(folder);
    const QString built = QFileInfo(QStringLiteral(TARNIVO_EXE)).absolutePath();
    QFile::copy(QStringLiteral(TARNIVO_EXE), QDir(folder).filePath(QStringLiteral("tarnivo")));
    for (const char* data : {"lang", "icons", "brands"})
        copy_tree(QDir(built).filePath(QLatin1String(data)), QDir(folder).filePath(QLatin1String(data)));
    QFile file(QDir(folder).filePath(QStringLiteral("apps.json")));
    if (file.open(QIODevice::WriteOnly))
        file.write(catalogue);
    return QDir(folder).filePath(QStringLiteral("tarnivo"));
}

// Puts a picture for every id of the catalogue into the icon cache.
void fill_icon_cache(const QString& cache, const QByteArray& catalogue_text)
{
    QDir().mkpath(cache);
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    const QList<QByteArray> lines = catalogue_text.split('\n');
    for (const QByteArray& line : lines) {
        const int key = line.indexOf("\"command\":");
        if (key < 0)
            continue;
        const int open = line.indexOf('"', key + 10);
        const int close = line.indexOf('"', open + 1);
        if (open < 0 || close < 0)
            continue;
        const QString id = QString::fromUtf8(line.mid(open + 1, close - open - 1));
        icon.save(QDir(cache).filePath(safe_file_stem(id) + QStringLiteral(".png")));
    }
}

// One start until the window is mapped, in ms; nothing when it did not map in time.
std::optional<double> time_start(MapWatcher& watcher, const QString& program, const QStringList& arguments,
                                 const QString& root, int run)
{
    const QString appdata = QDir(root).filePath(QStringLiteral("appdata-%1").arg(run));
    QDir().mkpath(appdata);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("APPDATA"), appdata);
    environment.insert(QStringLiteral("TMPDIR"), QDir(root).filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("HOME"), QDir(root).filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(root).filePath(QStringLiteral("runtime")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    watcher.drain();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    const bool mapped = watcher.wait_for_map(TIMEOUT_MS);
    const double elapsed = elapsed_ms(timer);
    process.kill();
    process.waitForFinished(10000);
    QDir(appdata).removeRecursively();
    if (!mapped)
        return std::nullopt;
    return elapsed;
}

// The program against the bare window and against the bare window with every row of the tab
// the program shows first, built bare (the floor of a window that builds the whole first tab;
// the program builds only the rows in view of it).
void measure(MapWatcher& watcher, const char* label, const QString& program, const QString& bare, int shown_rows,
             const QString& root, double target)
{
    std::vector<double> times, floors, design_floors, ratios;
    const QStringList rows_argument{QString::number(shown_rows)};
    for (int run = 0; run < RUNS + 1; ++run) { // the first round warms the caches and is not counted
        const std::optional<double> time = time_start(watcher, program, {}, root, run);
        const std::optional<double> floor = time_start(watcher, bare, {}, root, run);
        const std::optional<double> design_floor = time_start(watcher, bare, rows_argument, root, run);
        if (!time || !floor || !design_floor) {
            std::printf("%-22s the window did not appear within %d s\n", label, TIMEOUT_MS / 1000);
            return;
        }
        if (run == 0)
            continue;
        times.push_back(*time);
        floors.push_back(*floor);
        design_floors.push_back(*design_floor);
        ratios.push_back(*time / *floor);
    }
    const double time = median(times);
    std::printf("%-22s %10.0f %10.0f %7.2f %10.2f %7.1f %6d %12.0f %7.2f\n", label, time, median(floors),
                time / median(floors), median(ratios), target, shown_rows, median(design_floors),
                time / median(design_floors));
    std::fflush(stdout);
}

// The rows of the first application tab of a catalogue, which the window shows at start.
int first_tab_rows(const JsonRef& catalogue)
{
    const JsonRef tabs = catalogue->array_member("TabStructure");
    const JsonRef categories = catalogue->object_member("AppCategories");
    if (!tabs || tabs->items().empty() || !categories)
        return 0;
    int rows = 0;
    const JsonRef titles = tabs->items().front()->array_member("categories");
    for (const JsonRef& title : titles ? titles->items() : std::vector<JsonRef>{}) {
        const JsonRef entries = title->is_string() ? categories->array_member(title->as_utf8()) : nullptr;
        rows += entries ? static_cast<int>(entries->items().size()) : 0;
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MapWatcher watcher;
    if (!watcher.ok()) {
        std::fprintf(stderr, "No X server: run this under xvfb-run -a.\n");
        return 1;
    }
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("home"));
    QDir(root.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(QDir(root.path()).filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString cache = QDir(root.path()).filePath(QStringLiteral("tmp/tarnivo_cache"));

    QFile shipped_file(QStringLiteral(TARNIVO_SOURCE_DIR "/apps.json"));
    if (!shipped_file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray shipped = shipped_file.readAll();
    const QByteArray large = write_json(synthetic_catalogue(2000), NonAscii::Escaped);
    fill_icon_cache(cache, shipped);
    fill_icon_cache(cache, large);
    const QString shipped_program = make_program_folder(root.path(), QStringLiteral("shipped"), shipped);
    const QString large_program = make_program_folder(root.path(), QStringLiteral("large"), large);
    const QString bare = QStringLiteral(BARE_WINDOW_EXE);

    std::printf("\nStart-up to window mapped under Xvfb (medians of %d starts; floor: a bare QMainWindow program):\n",
                RUNS);
    std::printf("%-22s %10s %10s %7s %10s %7s %6s %12s %7s\n", "", "start [ms]", "floor [ms]", "ratio",
                "(pairwise)", "target", "rows", "all rows [ms]", "ratio");
    measure(watcher, "shipped catalogue", shipped_program, bare, first_tab_rows(parse_json(shipped)), root.path(),
            1.5);
    measure(watcher, "2,000 entries", large_program, bare, first_tab_rows(synthetic_catalogue(2000)), root.path(),
            4.0);
    return 0;
}
