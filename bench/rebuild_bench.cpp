// Times rebuild_all_tabs on synthetic catalogues against the floor: building the same number
// of bare widget trees of the same shape (pages, boxes, lists, rows of six children) without
// any of the program's logic. Runs offscreen; prints one line per catalogue size.

#include "benchcommon.h"
#include "json_bench.h"
#include "jump_bench.h"
#include "scroll_bench.h"
#include "search_bench.h"
#include "settings_bench.h"
#include "titles_bench.h"

#include "app/paths.h"
#include "app/translator.h"
#include "icons/iconsources.h"
#include "mainwindow/appinstaller.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The floor: the same widget shape, with texts, and nothing else.
void build_bare_tabs(QTabWidget* tabs, const JsonRef& catalogue)
{
    const JsonRef categories = catalogue->object_member("AppCategories");
    // Built where the tab widget keeps its pages, so that adding them moves nothing.
    QWidget* holder = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const JsonRef& tab_info : catalogue->array_member("TabStructure")->items()) {
        auto* page = new QScrollArea(holder);
        page->setWidgetResizable(true);
        auto* content = new QWidget(page);
        auto* content_layout = new QVBoxLayout(content);
        page->setWidget(content); // before filling: the cheaper order
        for (const JsonRef& title : tab_info->array_member("categories")->items()) {
            auto* box = new QGroupBox(title->as_qstring(), content);
            auto* box_layout = new QVBoxLayout;
            auto* list = new QWidget(box);
            auto* list_layout = new QVBoxLayout(list);
            for (const JsonRef& entry : categories->array_member(title->as_utf8())->items()) {
                QWidget* row = build_bare_row(entry, list);
                list_layout->addWidget(row);
            }
            box_layout->addWidget(list);
            box->setLayout(box_layout);
            content_layout->addWidget(box);
        }
        content_layout->addStretch();
        tabs->addTab(page, tab_info->text_or("tab_name"));
    }
}

void remove_all_tabs(QTabWidget* tabs)
{
    while (tabs->count() > 0) {
        QWidget* page = tabs->widget(tabs->count() - 1);
        tabs->removeTab(tabs->count() - 1);
        delete page;
    }
}

// Times rebuilds of a catalogue of `entries` entries against the floor and prints one line.
void measure(AppInstaller& window, QTabWidget* floor_tabs, int entries)
{
    const JsonRef catalogue = synthetic_catalogue(entries);
    const int runs = entries >= 5000 ? 5 : (entries >= 1000 ? 9 : 21);
    std::vector<double> rebuild_times;
    std::vector<double> floor_times;
    std::vector<double> release_times;
    window.config = catalogue;
    window.rebuild_all_tabs(); // the pages that each timed rebuild replaces, as in use
    QCoreApplication::processEvents();
    release_deferred();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        window.rebuild_all_tabs();
        rebuild_times.push_back(elapsed_ms(timer));
        // The replaced pages go once the event loop runs; timed on their own.
        timer.restart();
        release_deferred();
        release_times.push_back(elapsed_ms(timer));
        QCoreApplication::processEvents();

        window.setUpdatesEnabled(false);
        timer.restart();
        build_bare_tabs(floor_tabs, catalogue);
        floor_times.push_back(elapsed_ms(timer));
        window.setUpdatesEnabled(true);
        QCoreApplication::processEvents();
        remove_all_tabs(floor_tabs);
        QCoreApplication::processEvents();
    }
    const double rebuild = median(rebuild_times);
    const double floor = median(floor_times);
    std::printf("%8d %13.1f %11.1f %7.2f %9.2f %11.4f %13.1f\n", entries, rebuild, floor, rebuild / floor,
                fastest(rebuild_times) / fastest(floor_times), rebuild / entries, median(release_times));
    std::fflush(stdout);
}

void print_heading(const char* scenario)
{
    // Medians of several runs; in brackets the ratio of the fastest runs, steadier on a busy
    // machine.
    std::printf("\n%s\n%8s %13s %11s %7s %9s %11s %13s\n", scenario, "entries", "rebuild [ms]", "floor [ms]",
                "ratio", "(fastest)", "ms per row", "release [ms]");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on window hints would bury the figures.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && !message.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("program"));
    QDir(root.path()).mkpath(QStringLiteral("appdata"));
    QDir(root.path()).mkpath(QStringLiteral("tmp"));
    qputenv("APPDATA", QDir(root.path()).filePath(QStringLiteral("appdata")).toUtf8());
    qputenv("TMPDIR", QDir(root.path()).filePath(QStringLiteral("tmp")).toUtf8());

    QApplication app(argc, argv);
    init_program_paths(QDir(root.path()).filePath(QStringLiteral("program")));
    QFile catalogue_file(PROD_APP_CONFIG_FILE);
    if (!catalogue_file.open(QIODevice::WriteOnly) || catalogue_file.write("{}") != 2)
        return 1;
    catalogue_file.close();
    translator = new Translator(QStringLiteral("en"));

    // Icon downloads go to a local server that takes connections and never answers: they stay
    // in progress for the whole run, as on a slow network, and nothing leaves the machine.
    QTcpServer silent_server;
    if (!silent_server.listen(QHostAddress::LocalHost))
        return 1;
    IconSources& silent = window_icon_sources();
    silent.raw_base = QStringLiteral("http://127.0.0.1:%1/raw/").arg(silent_server.serverPort());
    silent.listing_base = QStringLiteral("http://127.0.0.1:%1/list/").arg(silent_server.serverPort());
    silent.manifest_timeout_ms = 600000;
    silent.image_timeout_ms = 600000;

    AppInstaller window(&app);

    auto* floor_tabs = new QTabWidget(window.central_widget);
    window.main_layout->addWidget(floor_tabs);
    window.resize(1200, 900);
    window.show();
    window.setUpdatesEnabled(true);
    QCoreApplication::processEvents();

    // TARNIVO_BENCH_ONLY=settings,search (json, settings, search, scroll, jump, titles, rebuild) runs only those.
    const QList<QByteArray> only = qgetenv("TARNIVO_BENCH_ONLY").split(',');
    const auto wanted = [&only](const char* part) { return only == QList<QByteArray>{QByteArray()} || only.contains(part); };
    if (wanted("json"))
        run_json_reading_bench();
    if (wanted("settings"))
        run_settings_bench(window);
    if (wanted("search"))
        run_search_bench(window);
    if (wanted("scroll"))
        run_scroll_bench(window);
    if (wanted("jump"))
        run_jump_bench(window);
    if (wanted("titles"))
        run_titles_bench(window);
    if (!wanted("rebuild"))
        return 0;

    print_heading("No icon at hand (every row's download in progress):");
    for (const int entries : {100, 1000, 5000})
        measure(window, floor_tabs, entries);

    print_heading("Icons in the cache (every row loads its picture file):");
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    for (int i = 0; i < 5000; ++i)
        icon.save(join_path(CACHE_DIR, QStringLiteral("Vendor%1.Series%2.png").arg(i).arg(i % 250, 3, 10, QLatin1Char('0'))));
    for (const int entries : {100, 1000, 5000})
        measure(window, floor_tabs, entries);
    return 0; // the window's cache tells the waiting downloads to give up as it goes
}
