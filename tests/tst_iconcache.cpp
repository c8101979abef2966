// The icon cache and its background downloads, against a local HTTP server.

#include "support/httpstub.h"
#include "support/testenv.h"

#include "app/paths.h"
#include "catalogue/jsonvalue.h"
#include "icons/imagecachemanager.h"
#include "icons/manifestrepository.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appentrywidget.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <iostream>
#include <memory>
#include <sstream>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using Reply = HttpStub::Reply;

// Pairs a server path with the reply the stub gives there; Routes lists them as one data column,
// so a test row can bring every answer its case needs.
struct Route {
    QByteArray path;
    Reply reply;
};
using Routes = QList<Route>;
// QTest::addColumn and QFETCH can only carry types known to the meta-type system, so both Routes
// and Reply are declared here for the data tables below.
Q_DECLARE_METATYPE(Routes)
Q_DECLARE_METATYPE(Reply)

namespace {

// Upper bound for every QTRY wait on a background job; the QTRY macros return as soon as their
// condition holds, so this only costs time when a job never ends.
constexpr int JOB_WAIT_MS = 20000;

// A PNG of its own for every address, so that the cache file tells which one was stored.
QByteArray picture(const QByteArray& path)
{
    // The path's hash picks both the image width, from 16 to 47 pixels, and the colour; for
    // example a hash with hash % 32 == 5 gives a 21 by 16 image.
    const size_t hash = qHash(path);
    QImage image(16 + int(hash % 32), 16, QImage::Format_ARGB32);
    // QColor::fromRgb(QRgb) ignores the alpha byte and makes the colour opaque, so only the low 24
    // bits of the hash matter here.
    image.fill(QColor::fromRgb(QRgb(hash & 0xFFFFFF)));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded in memory and depends only on the path, so a test can call picture again
    // later and compare the bytes with what landed in the cache.
    image.save(&buffer, "PNG");
    return buffer.data();
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, the same as an empty file; callers
    // compare against it or, as fixture does, treat it as absent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray fixture(const QString& name)
{
    // The folder prefix comes from a build macro joined to the literal by string-literal
    // concatenation, so fixtures are read from the source tree, not the build folder.
    const QByteArray bytes = read_file(QStringLiteral(TARNIVO_SOURCE_DIR "/tests/data/manifests/") + name);
    // qFatal aborts the whole run instead of failing one case; an empty fixture counts as missing
    // too.
    if (bytes.isEmpty())
        qFatal("missing fixture %s", qPrintable(name));
    return bytes;
}

// A package folder's listing as the contents interface answers it.
QByteArray listing_json(const QString& folder, const QList<QPair<QString, QString>>& entries)
{
    // Each entry gets a fixed sha, size 110 for files and 0 for folders, and a null download_url.
    // For example folder "v/Vendor/Tool" with ("1.0.0", "dir") gives path
    // "manifests/v/Vendor/Tool/1.0.0" and size 0.
    QJsonArray array;
    for (const auto& [name, type] : entries) {
        const QString path = QStringLiteral("manifests/") + folder + u'/' + name;
        array.append(QJsonObject{
            {QStringLiteral("name"), name},
            {QStringLiteral("path"), path},
            {QStringLiteral("sha"), QStringLiteral("5d1c0a7e0a3c6f4b2e9d8c7b6a5f4e3d2c1b0a99")},
            {QStringLiteral("size"), type == QStringLiteral("file") ? 110 : 0},
            {QStringLiteral("url"), QStringLiteral("https://api.example.invalid/repos/contents/") + path},
            {QStringLiteral("download_url"), QJsonValue()},
            {QStringLiteral("type"), type},
        });
    }
    // Indented output starts with '[', which the huge-listing case below relies on when it pads
    // the body right after that first byte.
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

// Qt's network layer sends a request again when the server closes the connection without a
// proper answer; such repeats count as the one request they are.
QStringList distinct_in_a_row(const QStringList& paths)
{
    // Only neighbours that are equal collapse: ["a", "a", "b", "a"] becomes ["a", "b", "a"], so a
    // real second request for the same path later on still shows in the result.
    QStringList result;
    for (const QString& path : paths) {
        if (result.isEmpty() || result.last() != path)
            result.append(path);
    }
    return result;
}

// Empty version or icon_url leaves the key out entirely, so a case can tell an entry that names no
// version from one that names a version.
JsonRef make_entry(const QString& id, const QString& version, const QString& icon_url)
{
    JsonRef entry = JsonValue::make_object();
    entry->set("text", JsonValue::make_string(QStringLiteral("Tool")));
    entry->set("command", JsonValue::make_string(id));
    if (!version.isEmpty())
        entry->set("version", JsonValue::make_string(version));
    if (!icon_url.isEmpty())
        entry->set("icon_url", JsonValue::make_string(icon_url));
    return entry;
}

// Only files are listed, hidden and system ones included, as paths relative to the folder; folders
// themselves never appear, so an empty cache folder gives an empty list. Sorting makes comparisons
// independent of directory order.
QStringList files_below(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

// Each slot is a QTest case; init and cleanup run around every one, so each test gets a fresh
// environment and a stub with no routes or recorded requests.
class TestIconCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void download_routes_data();
    void download_routes();
    void slow_or_broken_server_data();
    void slow_or_broken_server();
    void image_requests_carry_our_user_agent();
    void bare_id_is_looked_up_in_the_given_version();
    void one_download_per_id_reported_once_on_gui_thread();
    void rows_of_the_id_show_the_downloaded_picture();
    void failed_lookup_is_not_asked_again_this_session();
    void unreachable_sources_are_asked_again_after_a_pause_data();
    void unreachable_sources_are_asked_again_after_a_pause();
    void hostile_ids_stay_inside_the_cache_data();
    void hostile_ids_stay_inside_the_cache();
    void brand_icons_data();
    void brand_icons();
    void brand_before_cache_before_download();
    void unwritable_cache_ends_the_job_without_icon();
    void cache_folder_is_private_or_left_alone_data();
    void cache_folder_is_private_or_left_alone();
    void details_panel_shows_an_icon_kept_in_memory();
    void link_under_the_cache_name_is_replaced_not_followed();
    void destroying_the_cache_stops_its_jobs_data();
    void destroying_the_cache_stops_its_jobs();
    void a_job_that_does_not_stop_is_left_behind();
    void newest_version_data();
    void newest_version();

private:
    // Defaults give the icon job generous timeouts; slow_or_broken_server passes small ones so
    // that stalls and trickles end within a second.
    IconSources sources(int manifest_timeout_ms = 5000, int image_timeout_ms = 8000, int deadline_ms = 30000) const;
    void add_route_columns();
    void run_route_case(const IconSources& sources);

    Route image(const char* path) const;
    Route manifest(const QByteArray& path, const QString& fixture_name, const QString& id,
                   const QString& version, const QString& locale = QStringLiteral("en-US")) const;
    Route listing(const QString& folder, const QList<QPair<QString, QString>>& entries) const;
    // Returns the stub's absolute address for a path as bytes, the form Reply::redirect takes.
    QByteArray url(const char* path) const { return stub.url(QString::fromLatin1(path)).toLatin1(); }

    // One stub serves the whole test object; init and cleanup reset it between tests instead of
    // recreating it.
    HttpStub stub;
    // Held by pointer so init can replace it with a new environment before each test and cleanup
    // can destroy it after.
    std::unique_ptr<TestEnvironment> env;
};

void TestIconCache::initTestCase()
{
    // The fixtures must keep the line endings they were written with.
    QVERIFY(fixture(QStringLiteral("defaultlocale-icons.yaml")).contains("\r\n"));
    // One fixture has CRLF line endings and the other bare LF, so manifest parsing is exercised
    // with both; a checkout that converts line endings would make these checks fail first.
    QVERIFY(!fixture(QStringLiteral("version.yaml")).contains('\r'));
}

void TestIconCache::init()
{
    // The new environment replaces the previous test's one, if cleanup did not already drop it.
    env = std::make_unique<TestEnvironment>();
    // Clears routes and recorded requests, so request counts in each test start at zero.
    stub.reset();
}

void TestIconCache::cleanup()
{
    stub.reset();
    env.reset();
}

IconSources TestIconCache::sources(int manifest_timeout_ms, int image_timeout_ms, int deadline_ms) const
{
    IconSources result;
    // Both bases point at the stub: manifests are fetched under /raw/ and folder listings under
    // /list/.
    result.raw_base = stub.url(QStringLiteral("/raw/"));
    result.listing_base = stub.url(QStringLiteral("/list/"));
    result.manifest_timeout_ms = manifest_timeout_ms;
    result.image_timeout_ms = image_timeout_ms;
    // One value serves as the overall deadline for manifests and images alike; for example
    // sources(300, 300, 800) allows 300 ms per wait and 800 ms for a whole fetch.
    result.manifest_deadline_ms = deadline_ms;
    result.image_deadline_ms = deadline_ms;
    return result;
}

Route TestIconCache::image(const char* path) const
{
    // The body is the picture of the route's own path, so the cached file's bytes show which route
    // was stored.
    return {path, Reply::ok(picture(path), "image/png")};
}

Route TestIconCache::manifest(const QByteArray& path, const QString& fixture_name, const QString& id,
                              const QString& version, const QString& locale) const
{
    // The fixture's placeholders are filled in; a placeholder a fixture lacks makes replace a
    // no-op.
    QByteArray text = fixture(fixture_name);
    text.replace("${ID}", id.toUtf8());
    text.replace("${VERSION}", version.toUtf8());
    text.replace("${LOCALE}", locale.toUtf8());
    // ${BASE} becomes the stub's root address, so icon addresses inside the fixtures point back at
    // this server.
    text.replace("${BASE}", stub.url().toUtf8());
    return {path, Reply::ok(text, "text/plain; charset=utf-8")};
}

Route TestIconCache::listing(const QString& folder, const QList<QPair<QString, QString>>& entries) const
{
    // Folder "v/Vendor/Tool" is answered at "/list/v/Vendor/Tool".
    return {"/list/" + folder.toUtf8(), Reply::ok(listing_json(folder, entries), "application/json; charset=utf-8")};
}

void TestIconCache::add_route_columns()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("version");  // empty: the entry names none
    QTest::addColumn<QString>("icon_url"); // a path on the server, or a whole address
    QTest::addColumn<Routes>("routes");
    QTest::addColumn<QString>("stored");   // the path whose image ends up in the cache; empty: none
    // The expected paths in order, after distinct_in_a_row has folded network-layer repeats.
    QTest::addColumn<QStringList>("requests");
}

// One entry asks for its icon; the job's requests, in order, and what ends up in the cache.
void TestIconCache::run_route_case(const IconSources& icon_sources)
{
    QFETCH(QString, id);
    QFETCH(QString, version);
    QFETCH(QString, icon_url);
    QFETCH(Routes, routes);
    QFETCH(QString, stored);
    QFETCH(QStringList, requests);

    // All routes are registered before the manager exists, so the job sees the full server from
    // its first request.
    for (const Route& route : routes)
        stub.route(route.path, route.reply);
    ImageCacheManager manager(icon_sources);
    QSignalSpy ready(&manager, &ImageCacheManager::icon_ready);
    // A value starting with '/' becomes an address on the stub; anything else, a file URL or an
    // empty string, passes through unchanged, and empty means the entry names no icon_url.
    const QString address = icon_url.startsWith(u'/') ? stub.url(icon_url) : icon_url;

    // Nothing is cached yet, so the first call returns an empty path and starts the background
    // job.
    QCOMPARE(manager.get_icon(make_entry(id, version, address)), QString());
    // active_downloads drains when the job ends, whether it stored an icon or gave up.
    QTRY_VERIFY_WITH_TIMEOUT(manager.active_downloads.isEmpty(), JOB_WAIT_MS);

    QCOMPARE(distinct_in_a_row(stub.request_paths()), requests);
    // A case that stores nothing must emit no signal and leave no file at all, not even a partial
    // one.
    if (stored.isEmpty()) {
        QCOMPARE(ready.count(), 0);
        QCOMPARE(files_below(CACHE_DIR), QStringList());
        return;
    }
    // Exactly one announcement, carrying the id and then the cache path; the file must hold the
    // stored route's picture and be the only file in the cache.
    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready.at(0).at(0).toString(), id);
    const QString path = ready.at(0).at(1).toString();
    QCOMPARE(read_file(path), picture(stored.toLatin1()));
    QCOMPARE(files_below(CACHE_DIR), QStringList{QFileInfo(path).fileName()});
    // A second call for the same entry finds the file and returns its path directly.
    QCOMPARE(manager.get_icon(make_entry(id, version, address)), path);
}

void TestIconCache::download_routes_data()
{
    add_route_columns();
    const QString id = QStringLiteral("Vendor.Tool");
    const QString v1 = QStringLiteral("1.0.0");
    const QString folder = QStringLiteral("v/Vendor/Tool");
    // Manifests for version 1.0.0 of Vendor.Tool live under the publisher's lower-case first
    // letter, then one folder per id segment, then the version.
    const QByteArray raw1 = "/raw/v/Vendor/Tool/1.0.0/";
    const auto one_version = listing(folder, {{v1, QStringLiteral("dir")}});
    const auto version_with_icon = manifest(raw1 + "Vendor.Tool.yaml", QStringLiteral("version-iconurl.yaml"), id, v1);
    const auto plain_version = manifest(raw1 + "Vendor.Tool.yaml", QStringLiteral("version.yaml"), id, v1);
    const auto plain_installer = manifest(raw1 + "Vendor.Tool.installer.yaml", QStringLiteral("installer.yaml"), id, v1);
    const auto installer_with_icon =
        manifest(raw1 + "Vendor.Tool.installer.yaml", QStringLiteral("installer-iconurl.yaml"), id, v1);
    const auto locale_with_icons =
        manifest(raw1 + "Vendor.Tool.locale.en-US.yaml", QStringLiteral("defaultlocale-icons.yaml"), id, v1);
    const QString list = QStringLiteral("/list/v/Vendor/Tool");
    const QString version_yaml = QString::fromLatin1(raw1 + "Vendor.Tool.yaml");
    const QString installer_yaml = QString::fromLatin1(raw1 + "Vendor.Tool.installer.yaml");
    const QString locale_yaml = QString::fromLatin1(raw1 + "Vendor.Tool.locale.en-US.yaml");
    // A page served with a 200 status but HTML content, used below to check that success alone is
    // not enough for an image.
    const Route text_page{"/img/page.html", Reply::ok("<!DOCTYPE html><title>Tool</title>", "text/html")};

    // The direct address answers, so none of the other routes is asked even though they would also
    // give an icon.
    QTest::addRow("icon_url comes first")
        << id << QString() << "/img/direct.png"
        << Routes{image("/img/direct.png"), one_version, version_with_icon, image("/img/version.png")}
        << "/img/direct.png" << QStringList{"/img/direct.png"};
    // gone.png has no route; the job then reads listing, version and installer manifests without
    // icons, then the locale manifest, whose first icon is HTML labelled as an icon and is
    // rejected, so the second is stored.
    QTest::addRow("icon_url 404 falls back to the icons of the default-locale manifest")
        << id << QString() << "/img/gone.png"
        << Routes{one_version, plain_version, plain_installer, locale_with_icons,
                  {"/img/icon-1.ico", Reply::ok("<html>not an icon</html>", "image/x-icon")}, image("/img/icon-2.png")}
        << "/img/icon-2.png"
        << QStringList{"/img/gone.png", list, version_yaml, installer_yaml, locale_yaml, "/img/icon-1.ico", "/img/icon-2.png"};
    // The HTML body fails although its status is fine; the version manifest's IconUrl is used
    // next.
    QTest::addRow("icon_url answering with a text page counts as failed")
        << id << QString() << "/img/page.html" << Routes{text_page, one_version, version_with_icon, image("/img/version.png")}
        << "/img/version.png" << QStringList{"/img/page.html", list, version_yaml, "/img/version.png"};
    // A file URL makes no request at all; the job goes straight to the listing.
    QTest::addRow("icon_url that is not http is never fetched")
        << id << QString() << "file:///etc/hostname" << Routes{one_version, version_with_icon, image("/img/version.png")}
        << "/img/version.png" << QStringList{list, version_yaml, "/img/version.png"};
    // The redirect target is fetched and stored, and nothing after it is asked.
    QTest::addRow("icon_url redirect is followed")
        << id << QString() << "/img/old.png"
        << Routes{{"/img/old.png", Reply::redirect(url("/img/new.png"))}, image("/img/new.png")} << "/img/new.png"
        << QStringList{"/img/old.png", "/img/new.png"};
    // An id without a dot gives no manifest path, so with no icon_url nothing is sent.
    QTest::addRow("id without a dot makes no request")
        << "Tool" << QString() << QString() << Routes{} << QString() << QStringList{};
    // Only the icon_url is tried; it has no route, so the job ends without an icon and without
    // touching the manifests.
    QTest::addRow("id without a dot tries only its icon_url")
        << "Tool" << QString() << "/img/gone.png" << Routes{} << QString() << QStringList{"/img/gone.png"};
    // A leading dot counts like a missing dot: no request is made.
    QTest::addRow("id that begins with a dot")
        << ".Tool" << QString() << QString() << Routes{} << QString() << QStringList{};
    // The version manifest's IconUrl answers, so the installer manifest is never fetched.
    QTest::addRow("IconUrl of the version manifest comes first")
        << id << QString() << QString()
        << Routes{one_version, version_with_icon, installer_with_icon, image("/img/version.png"), image("/img/installer.png")}
        << "/img/version.png" << QStringList{list, version_yaml, "/img/version.png"};
    // version.png has no route, so after it fails the installer manifest is fetched and its
    // IconUrl stored.
    QTest::addRow("installer manifest when the version manifest's icon fails")
        << id << QString() << QString()
        << Routes{one_version, version_with_icon, installer_with_icon, image("/img/installer.png")} << "/img/installer.png"
        << QStringList{list, version_yaml, "/img/version.png", installer_yaml, "/img/installer.png"};
    // The version manifest names de-DE as default locale, so the locale file requested is the
    // de-DE one rather than en-US.
    QTest::addRow("default-locale manifest is the one DefaultLocale names")
        << id << QString() << QString()
        << Routes{one_version,
                  manifest(raw1 + "Vendor.Tool.yaml", QStringLiteral("version.yaml"), id, v1, QStringLiteral("de-DE")),
                  plain_installer,
                  manifest(raw1 + "Vendor.Tool.locale.de-DE.yaml", QStringLiteral("defaultlocale-icons.yaml"), id, v1,
                           QStringLiteral("de-DE")),
                  image("/img/icon-1.ico")}
        << "/img/icon-1.ico"
        << QStringList{list, version_yaml, installer_yaml, QString::fromLatin1(raw1 + "Vendor.Tool.locale.de-DE.yaml"),
                       "/img/icon-1.ico"};
    // Every manifest is read but none names an icon, so the job ends with the locale manifest as
    // its last request.
    QTest::addRow("default-locale manifest without Icons")
        << id << QString() << QString()
        << Routes{one_version, plain_version, plain_installer,
                  manifest(raw1 + "Vendor.Tool.locale.en-US.yaml", QStringLiteral("defaultlocale.yaml"), id, v1)}
        << QString() << QStringList{list, version_yaml, installer_yaml, locale_yaml};
    // Valid YAML that is a sequence instead of a mapping is treated as if the version manifest did
    // not exist, and the installer manifest supplies the icon.
    QTest::addRow("manifest that is a YAML list counts as missing")
        << id << QString() << QString()
        << Routes{one_version, {raw1 + "Vendor.Tool.yaml", Reply::ok("- PackageIdentifier\n- IconUrl\n")},
                  installer_with_icon, image("/img/installer.png")}
        << "/img/installer.png" << QStringList{list, version_yaml, installer_yaml, "/img/installer.png"};
    // Unbalanced brackets make the text unparseable; the job carries on exactly as for a missing
    // manifest.
    QTest::addRow("manifest that is no YAML counts as missing")
        << id << QString() << QString()
        << Routes{one_version, {raw1 + "Vendor.Tool.yaml", Reply::ok("PackageIdentifier: [Vendor.Tool\r\nIconUrl: {\r\n")},
                  installer_with_icon, image("/img/installer.png")}
        << "/img/installer.png" << QStringList{list, version_yaml, installer_yaml, "/img/installer.png"};

    // Which version folder the listing leads to.
    const auto version_folder_case = [&](const char* name, const QString& package, const QString& pkg_folder,
                                         const QList<QPair<QString, QString>>& entries, const QString& chosen) {
        // The chosen version's folder, e.g. "/raw/v/Vendor/Tool/1.10.0/"; each case expects the
        // listing, that folder's version manifest and its IconUrl.
        const QByteArray base = "/raw/" + pkg_folder.toUtf8() + '/' + chosen.toUtf8() + '/';
        QTest::addRow("%s", name)
            << package << QString() << QString()
            << Routes{listing(pkg_folder, entries),
                      manifest(base + package.toUtf8() + ".yaml", QStringLiteral("version-iconurl.yaml"), package, chosen),
                      image("/img/version.png")}
            << "/img/version.png"
            << QStringList{"/list/" + pkg_folder, QString::fromUtf8(base) + package + ".yaml", "/img/version.png"};
    };
    const QString dir = QStringLiteral("dir");
    const QString file = QStringLiteral("file");
    // Versions are compared by number, not as text, so 1.10.0 beats 1.9.0.
    version_folder_case("listing: 1.10.0 is newer than 1.9.0", id, folder, {{"1.9.0", dir}, {"1.10.0", dir}}, "1.10.0");
    // Files, dot entries, locale-like and named folders are ignored whatever their position; of
    // 3.12.9, 3.12.10 and 3.12.2, the newest folder wins, and 9.9.9 loses because it is a file.
    version_folder_case("listing order, files and sub-packages do not count", id, folder,
                        {{".validation", file}, {"3.12.9", dir}, {"Nightly", dir}, {"3.12.10", dir}, {"en-US", dir},
                         {"9.9.9", file}, {"ESR", dir}, {"3.12.2", dir}},
                        "3.12.10");
    // Each dot of "Python.Python.3.12" opens a folder level: "p/Python/Python/3/12".
    version_folder_case("every dot of the id nests a folder", QStringLiteral("Python.Python.3.12"),
                        QStringLiteral("p/Python/Python/3/12"), {{"3.12.1", dir}, {"3.12.10", dir}}, "3.12.10");
    version_folder_case("first letter of the publisher in lower case", QStringLiteral("Microsoft.VisualStudioCode.Insiders"),
                        QStringLiteral("m/Microsoft/VisualStudioCode/Insiders"), {{"1.90.0", dir}}, "1.90.0");

    // "latest" behaves like no version at all and goes through the listing.
    QTest::addRow("version \"latest\" reads the listing")
        << id << "latest" << QString() << Routes{one_version, version_with_icon, image("/img/version.png")}
        << "/img/version.png" << QStringList{list, version_yaml, "/img/version.png"};
    // A concrete version is used as the folder directly; the listing route exists but is never
    // asked.
    QTest::addRow("entry's version skips the listing")
        << id << "2.0.0" << QString()
        << Routes{one_version,
                  manifest("/raw/v/Vendor/Tool/2.0.0/Vendor.Tool.yaml", QStringLiteral("version-iconurl.yaml"), id, "2.0.0"),
                  image("/img/version.png")}
        << "/img/version.png" << QStringList{"/raw/v/Vendor/Tool/2.0.0/Vendor.Tool.yaml", "/img/version.png"};
    // A 404 whose body is a JSON object, not an array, ends the job after the listing, though a
    // usable manifest is routed.
    QTest::addRow("listing that is not an array ends the job")
        << id << QString() << QString()
        << Routes{{"/list/v/Vendor/Tool",
                   Reply::status_only(404, R"({"message":"Not Found","documentation_url":"https://docs.example.invalid"})")},
                  version_with_icon}
        << QString() << QStringList{list};
    QTest::addRow("listing that is no JSON ends the job")
        << id << QString() << QString()
        << Routes{{"/list/v/Vendor/Tool", Reply::ok("<html>rate limit exceeded</html>", "text/html")}, version_with_icon}
        << QString() << QStringList{list};
    // Two MiB of spaces after the opening bracket keep the JSON valid but push it past the size
    // limit the job enforces, so only the listing is requested.
    QByteArray huge_listing = one_version.reply.body;
    huge_listing.insert(1, QByteArray(2 * 1024 * 1024, ' ')); // still a valid listing
    QTest::addRow("listing larger than a real one can be ends the job")
        << id << QString() << QString()
        << Routes{{"/list/v/Vendor/Tool", Reply::ok(huge_listing, "application/json")}, version_with_icon}
        << QString() << QStringList{list};
    // Nightly is a folder but no version, and 1.0.0 is a file, so no version folder remains and
    // the job stops.
    QTest::addRow("listing without a version folder ends the job")
        << id << QString() << QString()
        << Routes{listing(folder, {{"Nightly", dir}, {".validation", file}, {"1.0.0", file}}), version_with_icon}
        << QString() << QStringList{list};

    // Text from ids and listings stays inside its path segment.
    const QString odd_id = QStringLiteral("Vendor.Tool?x#y z");
    // '?' becomes %3F, '#' %23 and ' ' %20, and the listing's "1.0 beta" becomes "1.0%20beta", so
    // no character from the id or listing can start a query or fragment.
    const QByteArray odd_folder = "/raw/v/Vendor/Tool%3Fx%23y%20z/1.0%20beta/";
    // The listing body names folder v/Vendor/Tool in its path fields; only the entry names are
    // taken from it.
    QTest::addRow("segments from the id and the listing are percent-encoded")
        << odd_id << QString() << QString()
        << Routes{{"/list/v/Vendor/Tool%3Fx%23y%20z",
                   Reply::ok(listing_json(QStringLiteral("v/Vendor/Tool"), {{"1.0 beta", dir}}), "application/json")},
                  manifest(odd_folder + "Vendor.Tool%3Fx%23y%20z.yaml", QStringLiteral("version-iconurl.yaml"), odd_id, "1.0 beta"),
                  image("/img/version.png")}
        << "/img/version.png"
        << QStringList{"/list/v/Vendor/Tool%3Fx%23y%20z", QString::fromLatin1(odd_folder) + "Vendor.Tool%3Fx%23y%20z.yaml",
                       "/img/version.png"};
    // Slashes in the version are encoded as %2F, so "../../x" stays one segment; both manifests
    // are asked there, neither has a route, and without a version manifest no locale file is
    // requested.
    QTest::addRow("entry's version cannot climb out of the package folder")
        << id << "../../x" << QString() << Routes{} << QString()
        << QStringList{"/raw/v/Vendor/Tool/..%2F..%2Fx/Vendor.Tool.yaml", "/raw/v/Vendor/Tool/..%2F..%2Fx/Vendor.Tool.installer.yaml"};
    // A version of exactly ".." makes no request at all.
    QTest::addRow("entry's version \"..\" is refused")
        << id << ".." << QString() << Routes{} << QString() << QStringList{};
}

void TestIconCache::download_routes()
{
    // Default timeouts: these routes all answer promptly.
    run_route_case(sources());
}

void TestIconCache::slow_or_broken_server_data()
{
    add_route_columns();
    const QString id = QStringLiteral("Vendor.Tool");
    const QString v1 = QStringLiteral("1.0.0");
    const QByteArray raw1 = "/raw/v/Vendor/Tool/1.0.0/";
    const auto one_version = listing(QStringLiteral("v/Vendor/Tool"), {{v1, QStringLiteral("dir")}});
    const auto version_with_icon = manifest(raw1 + "Vendor.Tool.yaml", QStringLiteral("version-iconurl.yaml"), id, v1);
    const auto installer_with_icon =
        manifest(raw1 + "Vendor.Tool.installer.yaml", QStringLiteral("installer-iconurl.yaml"), id, v1);
    const QString list = QStringLiteral("/list/v/Vendor/Tool");
    const QString version_yaml = QString::fromLatin1(raw1 + "Vendor.Tool.yaml");
    const QString installer_yaml = QString::fromLatin1(raw1 + "Vendor.Tool.installer.yaml");

    // The stalled image gives no answer within 300 ms, and the job goes on to the listing and
    // version manifest.
    QTest::addRow("stalled icon_url falls back to the manifests")
        << id << QString() << "/img/slow.png"
        << Routes{{"/img/slow.png", Reply::stall()}, one_version, version_with_icon, image("/img/version.png")}
        << "/img/version.png" << QStringList{"/img/slow.png", list, version_yaml, "/img/version.png"};
    // A malformed answer counts as failure, like a stall, and the manifests follow.
    QTest::addRow("garbage from icon_url falls back to the manifests")
        << id << QString() << "/img/garbage.png"
        << Routes{{"/img/garbage.png", Reply::garbage()}, one_version, version_with_icon, image("/img/version.png")}
        << "/img/version.png" << QStringList{"/img/garbage.png", list, version_yaml, "/img/version.png"};
    // Without a listing there is no version folder, so the routed manifest is never reached.
    QTest::addRow("stalled listing ends the job")
        << id << QString() << QString() << Routes{{"/list/v/Vendor/Tool", Reply::stall()}, version_with_icon} << QString()
        << QStringList{list};
    // The stalled version manifest is skipped and the installer manifest's icon is used.
    QTest::addRow("stalled manifest goes on with the next one")
        << id << QString() << QString()
        << Routes{one_version, {raw1 + "Vendor.Tool.yaml", Reply::stall()}, installer_with_icon, image("/img/installer.png")}
        << "/img/installer.png" << QStringList{list, version_yaml, installer_yaml, "/img/installer.png"};
    // A failed image from one manifest moves the job to the next manifest, not to the end.
    QTest::addRow("stalled manifest image goes on with the next source")
        << id << QString() << QString()
        << Routes{one_version, version_with_icon, {"/img/version.png", Reply::stall()}, installer_with_icon,
                  image("/img/installer.png")}
        << "/img/installer.png" << QStringList{list, version_yaml, "/img/version.png", installer_yaml, "/img/installer.png"};
    // One byte every 40 ms keeps every wait for data short; the whole answer would take seconds.
    const auto trickle = [](const QByteArray& body) { return Reply::trickle(body, 40); };
    // Each byte arrives well inside the 300 ms wait, so only the 800 ms overall deadline cuts the
    // answer off.
    QTest::addRow("trickling icon_url is cut off and the manifests follow")
        << id << QString() << "/img/trickle.png"
        << Routes{{"/img/trickle.png", trickle(picture("/img/trickle.png"))}, one_version, version_with_icon,
                  image("/img/version.png")}
        << "/img/version.png" << QStringList{"/img/trickle.png", list, version_yaml, "/img/version.png"};
    // A listing cut off by the deadline ends the job as a stalled one does.
    QTest::addRow("trickling listing ends the job")
        << id << QString() << QString()
        << Routes{{"/list/v/Vendor/Tool", trickle(one_version.reply.body)}, version_with_icon} << QString()
        << QStringList{list};
    // The trickled version manifest is abandoned at the deadline and the installer manifest
    // follows.
    QTest::addRow("trickling manifest goes on with the next one")
        << id << QString() << QString()
        << Routes{one_version, {raw1 + "Vendor.Tool.yaml", trickle(version_with_icon.reply.body)}, installer_with_icon,
                  image("/img/installer.png")}
        << "/img/installer.png" << QStringList{list, version_yaml, installer_yaml, "/img/installer.png"};
    // Both the address and the listing stall; the job ends after them without an icon.
    QTest::addRow("everything stalls")
        << id << QString() << "/img/slow.png"
        << Routes{{"/img/slow.png", Reply::stall()}, {"/list/v/Vendor/Tool", Reply::stall()}} << QString()
        << QStringList{"/img/slow.png", list};
}

void TestIconCache::slow_or_broken_server()
{
    // 300 ms per wait and an 800 ms overall deadline keep every stalled or trickling case short.
    run_route_case(sources(300, 300, 800));
}

// The locale manifest offers two icons and only icon-2.png is routed, so four image requests are
// made: direct.png, the version manifest's IconUrl, icon-1 and icon-2.
void TestIconCache::image_requests_carry_our_user_agent()
{
    const QString id = QStringLiteral("Vendor.Tool");
    const QString v1 = QStringLiteral("1.0.0");
    const QByteArray raw1 = "/raw/v/Vendor/Tool/1.0.0/";
    for (const Route& route : {listing(QStringLiteral("v/Vendor/Tool"), {{v1, QStringLiteral("dir")}}),
                               manifest(raw1 + "Vendor.Tool.yaml", QStringLiteral("version-iconurl.yaml"), id, v1),
                               manifest(raw1 + "Vendor.Tool.installer.yaml", QStringLiteral("installer.yaml"), id, v1),
                               manifest(raw1 + "Vendor.Tool.locale.en-US.yaml", QStringLiteral("defaultlocale-icons.yaml"), id, v1),
                               image("/img/icon-2.png")})
        stub.route(route.path, route.reply);
    ImageCacheManager manager(sources());
    manager.get_icon(make_entry(id, QString(), stub.url(QStringLiteral("/img/direct.png"))));
    QTRY_VERIFY_WITH_TIMEOUT(manager.active_downloads.isEmpty(), JOB_WAIT_MS);

    int image_requests = 0;
    // std::as_const keeps the loop from detaching the stub's request list.
    for (const HttpStub::Request& request : std::as_const(stub.requests)) {
        const QList<QByteArray> agents = request.header_values("User-Agent");
        // Image requests must carry the program's agent exactly once; listing and manifest
        // requests must not carry it.
        if (request.path.startsWith("/img/")) {
            ++image_requests;
            QCOMPARE(agents, QList<QByteArray>{"Tarnivo/1.0"});
        } else {
            QVERIFY2(!agents.contains("Tarnivo/1.0"), request.path.constData());
        }
    }
    QCOMPARE(image_requests, 4); // direct, version manifest's, two of the default-locale manifest
}

// The overload with a bare id uses the given version as the folder; with no routes both manifests
// fail and nothing else is asked.
void TestIconCache::bare_id_is_looked_up_in_the_given_version()
{
    ImageCacheManager manager(sources());
    QCOMPARE(manager.get_icon(QStringLiteral("Vendor.Tool"), QStringLiteral("3.0.0")), QString());
    QTRY_VERIFY_WITH_TIMEOUT(manager.active_downloads.isEmpty(), JOB_WAIT_MS);
    QCOMPARE(stub.request_paths(), (QStringList{"/raw/v/Vendor/Tool/3.0.0/Vendor.Tool.yaml",
                                                "/raw/v/Vendor/Tool/3.0.0/Vendor.Tool.installer.yaml"}));
}

void TestIconCache::one_download_per_id_reported_once_on_gui_thread()
{
    // The stub holds this request open until answer_stalled, keeping the job running while the
    // test asks again.
    stub.route("/img/one.png", Reply::stall());
    ImageCacheManager manager(sources());
    QSignalSpy ready(&manager, &ImageCacheManager::icon_ready);
    QList<QThread*> threads;
    // A direct connection runs the slot in the emitting thread, so the recorded thread shows where
    // icon_ready was emitted.
    connect(&manager, &ImageCacheManager::icon_ready, this, [&threads] { threads.append(QThread::currentThread()); },
            Qt::DirectConnection);

    // Two rows of the same package ask while its download runs.
    const JsonRef first_row = make_entry(QStringLiteral("Vendor.Tool"), QString(), stub.url(QStringLiteral("/img/one.png")));
    const JsonRef second_row = make_entry(QStringLiteral("Vendor.Tool"), QString(), stub.url(QStringLiteral("/img/one.png")));
    QCOMPARE(manager.get_icon(first_row), QString());
    // Waiting until the request has arrived makes sure the job is running before the second row
    // asks.
    QTRY_COMPARE(stub.requests.size(), 1);
    // Further asks for the same id while the job runs start nothing; active_downloads holds the id
    // once.
    QCOMPARE(manager.get_icon(second_row), QString());
    QCOMPARE(manager.get_icon(first_row), QString());
    QCOMPARE(manager.active_downloads, QSet<QString>{QStringLiteral("Vendor.Tool")});

    stub.answer_stalled(Reply::ok(picture("/img/one.png"), "image/png"));
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, JOB_WAIT_MS);
    // The signal is emitted on the application's thread only, even though the download ran in the
    // pool.
    QCOMPARE(threads, QList<QThread*>{qApp->thread()});
    QVERIFY(manager.active_downloads.isEmpty());
    QCOMPARE(stub.requests.size(), 1);

    // The job is done and nothing else runs: no second announcement can follow.
    manager.thread_pool->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 1);
    const QString path = ready.at(0).at(1).toString();
    // The other row now gets the cached path without a new job.
    QCOMPARE(manager.get_icon(second_row), path);
    QVERIFY(manager.active_downloads.isEmpty());
}

void TestIconCache::rows_of_the_id_show_the_downloaded_picture()
{
    stub.route("/img/tool.png", Reply::ok(picture("/img/tool.png"), "image/png"));
    ImageCacheManager manager(sources());
    const QString address = stub.url(QStringLiteral("/img/tool.png"));
    QWidget page;
    // Two rows of one package and a row of another, built while nothing is cached yet.
    AppEntryWidget first(make_entry(QStringLiteral("Vendor.Tool"), QString(), address), &manager, &page);
    AppEntryWidget second(make_entry(QStringLiteral("Vendor.Tool"), QString(), address), &manager, &page);
    AppEntryWidget other(make_entry(QStringLiteral("Other.App"), QString(), QString()), &manager, &page);
    // Before a picture arrives the row has no pixmap and shows placeholder text instead.
    QVERIFY(first.row_icon->pixmap().isNull());
    QCOMPARE(first.row_icon->text(), QStringLiteral("TO"));

    // The download started by building the rows finishes and the first row switches to the
    // picture, dropping the text.
    QTRY_VERIFY_WITH_TIMEOUT(!first.row_icon->pixmap().isNull(), JOB_WAIT_MS);
    QVERIFY(first.row_icon->text().isEmpty());
    // The second row of the same id updates from the same announcement; Other.App has no icon_url
    // and no routes, so it stays without a picture.
    QVERIFY(!second.row_icon->pixmap().isNull());
    QVERIFY(other.row_icon->pixmap().isNull());
    QCOMPARE(stub.request_paths().count(QStringLiteral("/img/tool.png")), 1); // one download for both rows
}

void TestIconCache::failed_lookup_is_not_asked_again_this_session()
{
    // "Tool" has no dot, so only the entry's address is tried; it has no route yet, so the lookup
    // fails after one request.
    ImageCacheManager manager(sources());
    QSignalSpy ready(&manager, &ImageCacheManager::icon_ready);
    const JsonRef entry = make_entry(QStringLiteral("Tool"), QString(), stub.url(QStringLiteral("/img/late.png")));

    QCOMPARE(manager.get_icon(entry), QString());
    QTRY_VERIFY_WITH_TIMEOUT(manager.active_downloads.isEmpty(), JOB_WAIT_MS);
    QCOMPARE(ready.count(), 0);
    QCOMPARE(stub.requests.size(), 1);

    // The server would answer now, but the lookup found nothing once: asking again, and
    // hovering a row of the entry again and again, sends nothing.
    stub.route("/img/late.png", Reply::ok(picture("/img/late.png"), "image/png"));
    QCOMPARE(manager.get_icon(entry), QString());
    QWidget page;
    AppEntryWidget row(entry, &manager, &page);
    // Each enter event is delivered synchronously, as a real hover would reach the row; none may
    // start a job.
    for (int i = 0; i < 3; ++i) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row.mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(&row, &enter);
    }
    QVERIFY(manager.active_downloads.isEmpty());
    // A short wait gives any job that was started time to send its request before counting.
    QTest::qWait(100);
    QCOMPARE(stub.requests.size(), 1);

    // An edited entry with another address is another lookup; what it finds is kept.
    const JsonRef edited = make_entry(QStringLiteral("Tool"), QString(), stub.url(QStringLiteral("/img/late.png?v=2")));
    stub.route("/img/late.png?v=2", Reply::ok(picture("/img/late.png"), "image/png"));
    QCOMPARE(manager.get_icon(edited), QString());
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, JOB_WAIT_MS);
    QCOMPARE(stub.requests.size(), 2);
    // Both the edited entry and the original one now resolve to the same file, since the stored
    // file is found by id.
    QCOMPARE(manager.get_icon(edited), ready.at(0).at(1).toString());
    QCOMPARE(manager.get_icon(entry), ready.at(0).at(1).toString());
    QVERIFY(manager.active_downloads.isEmpty());
    QCOMPARE(stub.requests.size(), 2);
}

void TestIconCache::unreachable_sources_are_asked_again_after_a_pause_data()
{
    // Only the version manifest is routed; the installer manifest and image answer from the stub's
    // defaults.
    QTest::addColumn<Reply>("first");     // the version manifest's first answer; the others answer 404
    QTest::addColumn<bool>("own_address"); // the entry names an address where nobody answers
    QTest::addColumn<bool>("asked_again"); // after the pause

    // A 403 with no allowance left in its headers is treated as temporary, unlike a plain 403.
    Reply rate_limited = Reply::status_only(403, R"({"message":"API rate limit exceeded"})");
    rate_limited.headers = {{"X-RateLimit-Remaining", "0"}, {"X-RateLimit-Reset", "1700000000"}};
    QTest::addRow("server error") << Reply::status_only(503) << false << true;
    QTest::addRow("too many requests") << Reply::status_only(429) << false << true;
    QTest::addRow("allowance used up") << rate_limited << false << true;
    // A 403 that names a wait through Retry-After also counts as temporary.
    Reply slow_down = Reply::status_only(403, R"({"message":"You have exceeded a secondary rate limit."})");
    slow_down.headers = {{"Retry-After", "60"}};
    QTest::addRow("told to wait") << slow_down << false << true;
    QTest::addRow("no answer in time") << Reply::stall() << false << true;
    // A 404, a plain 403 and a manifest with no icon are final answers: the entry is not asked
    // again after the pause.
    QTest::addRow("not found") << Reply::not_found() << false << false;
    QTest::addRow("forbidden, not a rate limit") << Reply::status_only(403) << false << false;
    QTest::addRow("manifest without an icon") << Reply::ok("PackageIdentifier: Vendor.Tool\nManifestType: version\n") << false << false;
    // The entry's own address failing, for good or for now, decides nothing while the
    // manifests are there to ask: their answer does.
    QTest::addRow("own address unreachable, manifest not found") << Reply::not_found() << true << false;
    QTest::addRow("own address unreachable, manifest server error") << Reply::status_only(503) << true << true;
}

void TestIconCache::unreachable_sources_are_asked_again_after_a_pause()
{
    QFETCH(Reply, first);
    QFETCH(bool, own_address);
    QFETCH(bool, asked_again);
    const QString id = QStringLiteral("Vendor.Tool");
    const QString v1 = QStringLiteral("1.0.0");
    const QByteArray version_yaml = "/raw/v/Vendor/Tool/1.0.0/Vendor.Tool.yaml";
    // Only the version manifest is routed, so its answer decides the outcome.
    stub.route(version_yaml, first);
    QString icon_url;
    if (own_address) {
        // The server goes out of scope at the closing brace, so the port is closed before the
        // manager connects to it.
        QTcpServer closed; // a port that was free a moment ago refuses every connection
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        icon_url = QStringLiteral("http://127.0.0.1:%1/x.png").arg(closed.serverPort());
    }
    ImageCacheManager manager(sources(300, 300, 800));
    // The manager reads time through now_ms; the test moves the clock by hand instead of sleeping
    // through the pause.
    qint64 now = 1000000;
    manager.now_ms = [&now] { return now; };
    QSignalSpy ready(&manager, &ImageCacheManager::icon_ready);
    const JsonRef entry = make_entry(id, v1, icon_url);
    QWidget page;
    AppEntryWidget row(entry, &manager, &page); // asks at once, as every row built at start
    QTRY_VERIFY_WITH_TIMEOUT(manager.active_downloads.isEmpty(), JOB_WAIT_MS);
    QCOMPARE(ready.count(), 0);
    const qsizetype sent = stub.requests.size();
    // At least both manifests were asked; no listing is needed because the entry names its
    // version.
    QVERIFY(sent >= 2);

    // The sources answer now; hovering the row sends nothing until the pause is over.
    stub.route(version_yaml, manifest(version_yaml, QStringLiteral("version-iconurl.yaml"), id, v1).reply);
    stub.route("/img/version.png", Reply::ok(picture("/img/version.png"), "image/png"));
    const auto hover = [&row] {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row.mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(&row, &enter);
    };
    // Hovers at 0 ms, 1 ms and one millisecond short of the pause after the first attempt must all
    // start nothing, even twice in a row.
    for (const qint64 later : {qint64(0), qint64(1), ImageCacheManager::RETRY_PAUSE_MS - 1}) {
        now = 1000000 + later;
        hover();
        hover();
        QVERIFY(manager.active_downloads.isEmpty());
    }
    QTest::qWait(100);
    QCOMPARE(stub.requests.size(), sent);

    // At exactly RETRY_PAUSE_MS after the first attempt the pause is over, so the boundary counts
    // as elapsed.
    now = 1000000 + ImageCacheManager::RETRY_PAUSE_MS;
    hover();
    hover();
    if (!asked_again) {
        QVERIFY(manager.active_downloads.isEmpty());
        QTest::qWait(100);
        QCOMPARE(stub.requests.size(), sent);
        QVERIFY(row.row_icon->pixmap().isNull());
        return;
    }
    // Two hovers in a row still start a single job for the id.
    QCOMPARE(manager.active_downloads, QSet<QString>{id}); // one job for both hovers
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, JOB_WAIT_MS);
    QVERIFY(!row.row_icon->pixmap().isNull());
    QCOMPARE(read_file(ready.at(0).at(1).toString()), picture("/img/version.png"));
    // The retry asks the version manifest and then its IconUrl, two requests more than before.
    QCOMPARE(stub.requests.size(), sent + 2);
}

// Separators, colons, forbidden and control characters each become '_', as does every dot of a
// leading "..": "../../outside" gives six underscores before "outside". A leading dot turns into
// '_', reserved device names get a '_' prefix in any case, and ".png" is appended.
void TestIconCache::hostile_ids_stay_inside_the_cache_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("file_name");

    QTest::addRow("ordinary id") << "Vendor.Tool" << "Vendor.Tool.png";
    QTest::addRow("colon") << "Vendor:Tool" << "Vendor_Tool.png";
    QTest::addRow("parent folders") << "../../outside" << "______outside.png";
    QTest::addRow("parent folders, backslashes") << "..\\..\\outside" << "______outside.png";
    QTest::addRow("absolute path") << "/tmp/outside" << "_tmp_outside.png";
    QTest::addRow("drive path") << "C:\\Windows\\outside" << "C__Windows_outside.png";
    QTest::addRow("dots only") << ".." << "__.png";
    QTest::addRow("leading dot") << ".hidden" << "_hidden.png";
    QTest::addRow("device name") << "CON" << "_CON.png";
    QTest::addRow("device name with extension") << "nul.Tool" << "_nul.Tool.png";
    QTest::addRow("numbered device") << "Com1" << "_Com1.png";
    QTest::addRow("forbidden characters") << "a<b>c\"d|e?f*g" << "a_b_c_d_e_f_g.png";
    QTest::addRow("control characters") << "a\tb\nc\x01" << "a_b_c_.png";
}

void TestIconCache::hostile_ids_stay_inside_the_cache()
{
    QFETCH(QString, id);
    QFETCH(QString, file_name);
    stub.route("/img/icon.png", Reply::ok(picture("/img/icon.png"), "image/png"));
    ImageCacheManager manager(sources());
    QSignalSpy ready(&manager, &ImageCacheManager::icon_ready);

    manager.get_icon(make_entry(id, QString(), stub.url(QStringLiteral("/img/icon.png"))));
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, JOB_WAIT_MS);

    const QFileInfo stored(ready.at(0).at(1).toString());
    // The file lies directly in the cache folder, never in a subfolder or outside it.
    QCOMPARE(stored.absolutePath(), QFileInfo(CACHE_DIR).absoluteFilePath());
    QCOMPARE(stored.fileName(), file_name);
    // The cache file is the only file the job left anywhere in the temporary folder.
    QCOMPARE(files_below(TEMP_DIR), QStringList{QStringLiteral("tarnivo_cache/") + file_name});
    // A later entry with the same id and no address finds the stored file by its cleaned-up name.
    QCOMPARE(manager.get_icon(make_entry(id, QString(), QString())), stored.filePath());
}

void TestIconCache::brand_icons_data()
{
    // Brand pictures are expected in extension order png, then jpg, with jpeg before ico and svg
    // last; within one extension the id as given is tried before its cleaned-up form.
    QTest::addColumn<QStringList>("files"); // below the program folder
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("found");     // below the program folder; empty: none

    QTest::addRow("png before jpg") << QStringList{"brands/Vendor.Tool.jpg", "brands/Vendor.Tool.png"} << "Vendor.Tool"
                                    << "brands/Vendor.Tool.png";
    QTest::addRow("extensions in order") << QStringList{"brands/Vendor.Tool.svg", "brands/Vendor.Tool.ico", "brands/Vendor.Tool.jpeg"}
                                         << "Vendor.Tool" << "brands/Vendor.Tool.jpeg";
    QTest::addRow("svg last") << QStringList{"brands/Vendor.Tool.svg"} << "Vendor.Tool" << "brands/Vendor.Tool.svg";
    QTest::addRow("plain id before safe id") << QStringList{"brands/a_b.jpg", "brands/a:b.jpg"} << "a:b" << "brands/a:b.jpg";
    QTest::addRow("safe id for an id with a colon") << QStringList{"brands/a_b.ico"} << "a:b" << "brands/a_b.ico";
    // The extension ranks above the form of the id, so a png under the cleaned-up name beats a jpg
    // under the id as given.
    QTest::addRow("any png before any jpg") << QStringList{"brands/a:b.jpg", "brands/a_b.png"} << "a:b" << "brands/a_b.png";
    QTest::addRow("none") << QStringList{"brands/Other.Tool.png"} << "Vendor.Tool" << QString();
    // An empty id finds nothing even though a file named ".png" exists.
    QTest::addRow("empty id") << QStringList{"brands/.png"} << QString() << QString();
    QTest::addRow("id does not lead out of the brands folder") << QStringList{"secret.png"} << "../secret" << QString();
}

void TestIconCache::brand_icons()
{
    QFETCH(QStringList, files);
    QFETCH(QString, id);
    QFETCH(QString, found);
    for (const QString& file : files) {
        // The files are written under the program folder of the fresh environment; a name such as
        // "a:b.jpg" cannot be created on some file systems, and the case is skipped there.
        QFile out(env->path(QStringLiteral("program/") + file));
        QDir().mkpath(QFileInfo(out).absolutePath());
        if (!out.open(QIODevice::WriteOnly))
            QSKIP("this file system cannot hold the brand file's name");
        out.write(picture(file.toUtf8()));
    }
    ImageCacheManager manager(sources());
    const QString expected = found.isEmpty() ? QString() : env->path(QStringLiteral("program/") + found);
    // The manager may return native separators, so the path is normalised before comparing.
    QCOMPARE(QDir::fromNativeSeparators(manager._find_local_icon(id)), expected);
}

void TestIconCache::brand_before_cache_before_download()
{
    const QString id = QStringLiteral("Vendor.Tool");
    const QString brand = env->path(QStringLiteral("program/brands/Vendor.Tool.svg"));
    const QString cached = QDir(CACHE_DIR).filePath(QStringLiteral("Vendor.Tool.png"));
    // The manager exists before the files are written, so the lookup happens at get_icon time
    // rather than at construction.
    ImageCacheManager manager(sources());
    env->write_file(brand, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    env->write_file(cached, "not even an image"); // a cache file counts whatever it holds
    const JsonRef entry = make_entry(id, QString(), stub.url(QStringLiteral("/img/icon.png")));

    // A brand file wins over a cache file that also exists.
    QCOMPARE(QDir::fromNativeSeparators(manager.get_icon(entry)), brand);
    QFile::remove(brand);
    // With the brand gone the cache file is used, and no download starts.
    QCOMPARE(QDir::fromNativeSeparators(manager.get_icon(entry)), QDir::fromNativeSeparators(cached));
    QVERIFY(manager.active_downloads.isEmpty());
    QFile::remove(cached);
    // With neither left, the call returns empty and starts a download for the id.
    QCOMPARE(manager.get_icon(entry), QString());
    QCOMPARE(manager.active_downloads, QSet<QString>{id});
    QTRY_VERIFY_WITH_TIMEOUT(manager.active_downloads.isEmpty(), JOB_WAIT_MS);
    QCOMPARE(stub.request_paths().value(0), QStringLiteral("/img/icon.png"));
}

void TestIconCache::unwritable_cache_ends_the_job_without_icon()
{
    stub.route("/img/icon.png", Reply::ok(picture("/img/icon.png"), "image/png"));
    ImageCacheManager manager(sources());
    QSignalSpy ready(&manager, &ImageCacheManager::icon_ready);
    // The folder is removed after the manager was made, so the job has nowhere to write.
    QVERIFY(QDir(CACHE_DIR).removeRecursively());

    manager.get_icon(make_entry(QStringLiteral("Vendor.Tool"), QString(), stub.url(QStringLiteral("/img/icon.png"))));
    QTRY_VERIFY_WITH_TIMEOUT(manager.active_downloads.isEmpty(), JOB_WAIT_MS);
    QCOMPARE(ready.count(), 0);
    // A write failure ends the job: the manifests are not tried.
    QCOMPARE(stub.request_paths(), QStringList{"/img/icon.png"});
    // Nothing was written anywhere in the temporary folder, the cache folder included.
    QCOMPARE(files_below(TEMP_DIR), QStringList());
}

void TestIconCache::cache_folder_is_private_or_left_alone_data()
{
    QTest::addColumn<QString>("before"); // what lies under the folder's name
    QTest::addColumn<bool>("usable");

    QTest::addRow("missing: created") << "nothing" << true;
    QTest::addRow("folder open to everybody: closed") << "open folder" << true;
    QTest::addRow("file") << "file" << false;
    QTest::addRow("link to a folder") << "link to folder" << false;
    QTest::addRow("dangling link") << "dangling link" << false;
    QTest::addRow("folder of another user") << "foreign folder" << false;
}

void TestIconCache::cache_folder_is_private_or_left_alone()
{
    QFETCH(QString, before);
    QFETCH(bool, usable);
    QVERIFY(QDir(CACHE_DIR).removeRecursively());
    const QString elsewhere = env->path(QStringLiteral("elsewhere"));
    if (before == QStringLiteral("open folder") || before == QStringLiteral("foreign folder")) {
        QVERIFY(QDir().mkpath(CACHE_DIR));
        // 0x7777 sets every permission flag QFileDevice has, opening the folder to everyone.
        QVERIFY(QFile::setPermissions(CACHE_DIR, QFileDevice::Permissions(0x7777)));
    } else if (before == QStringLiteral("file")) {
        env->write_file(CACHE_DIR, "a file where the folder belongs");
    } else if (before == QStringLiteral("link to folder")) {
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, CACHE_DIR));
    } else if (before == QStringLiteral("dangling link")) {
        QVERIFY(QFile::link(elsewhere, CACHE_DIR));
    }
#ifdef Q_OS_UNIX
    // Handing the folder to another user id needs privileges; without them the case is skipped.
    if (before == QStringLiteral("foreign folder") && chown(QFile::encodeName(CACHE_DIR).constData(), 65534, 65534) != 0)
        QSKIP("only the administrator can give a folder to another user");
#endif
    // Snapshot of the folder's content, compared at the end to show the manager changed nothing
    // inside a folder it does not use.
    const QStringList found_before = QFileInfo(CACHE_DIR).isDir() ? files_below(CACHE_DIR) : QStringList();
    stub.route("/img/icon.png", Reply::ok(picture("/img/icon.png"), "image/png"));

    // std::cerr is redirected into a string so the manager's one-line warning can be checked; it
    // is restored before any check can end the test early.
    std::ostringstream console;
    std::streambuf* const previous = std::cerr.rdbuf(console.rdbuf());
    std::unique_ptr<ImageCacheManager> manager;
    // A throwing constructor leaves the pointer empty, and the QVERIFY2 below then reports it
    // instead of the exception ending the run.
    try {
        manager = std::make_unique<ImageCacheManager>(sources());
    } catch (...) {
    }
    std::cerr.rdbuf(previous);
    QVERIFY2(manager, "the cache could not be made");
    QCOMPARE(manager->uses_disk_cache(), usable);

    const JsonRef entry = make_entry(QStringLiteral("Vendor.Tool"), QString(), stub.url(QStringLiteral("/img/icon.png")));
    QSignalSpy ready(manager.get(), &ImageCacheManager::icon_ready);
    QWidget page;
    AppEntryWidget row(entry, manager.get(), &page);
    // Whether the folder is usable or not, the row gets its picture and only one request is made.
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, JOB_WAIT_MS);
    QVERIFY(!row.row_icon->pixmap().isNull()); // shown, from the file or from memory
    const QString path = ready.at(0).at(1).toString();
    QCOMPARE(manager->get_icon(entry), path);
    QVERIFY(manager->active_downloads.isEmpty());
    QCOMPARE(stub.requests.size(), 1);

    if (usable) {
        // A usable folder causes no console output at all.
        QCOMPARE(console.str(), std::string());
        const QFileInfo folder(CACHE_DIR);
        QVERIFY(folder.isDir() && !folder.isSymLink());
#ifdef Q_OS_UNIX
        // Only the owner's bits remain set; Qt reports the current user's rights through the User
        // flags, so those must match too, and every group and other flag is cleared.
        QCOMPARE(folder.permissions() & QFileDevice::Permissions(0x7777),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                     | QFileDevice::WriteUser | QFileDevice::ExeUser);
#endif
        QCOMPARE(read_file(path), picture("/img/icon.png"));
        return;
    }
    // One line on the console says why; the icon is kept in memory only.
    const QString line = QString::fromStdString(console.str());
    // Exactly one line, naming the cache folder right after its fixed prefix.
    QCOMPARE(line.count(u'\n'), 1);
    QVERIFY2(line.startsWith(QStringLiteral("Icon-Cache-Ordner ") + CACHE_DIR), qPrintable(line));
    // The announced path names no file on disk; pixmap looks it up in memory and returns the
    // downloaded image at its full size.
    QVERIFY(!QFileInfo::exists(path));
    const QPixmap kept = manager->pixmap(path);
    QVERIFY(!kept.isNull());
    QCOMPARE(kept.size(), QImage::fromData(picture("/img/icon.png")).size());
    // Nothing was written through the name, nothing was changed under it.
    QVERIFY(!QFileInfo::exists(elsewhere) || files_below(elsewhere).isEmpty());
    // A file stays as it was and links stay links; a folder of another user keeps exactly the
    // content it had before.
    if (before == QStringLiteral("file"))
        QCOMPARE(read_file(CACHE_DIR), QByteArray("a file where the folder belongs"));
    else if (before != QStringLiteral("foreign folder"))
        QVERIFY(QFileInfo(CACHE_DIR).isSymLink());
    else
        QCOMPARE(files_below(CACHE_DIR), found_before);
}

void TestIconCache::details_panel_shows_an_icon_kept_in_memory()
{
    QVERIFY(QDir(CACHE_DIR).removeRecursively());
    // A link under the cache name makes the folder unusable, so the window's manager keeps icons
    // in memory.
    QVERIFY(QFile::link(env->path(QStringLiteral("elsewhere")), CACHE_DIR));
    AppInstaller window(qApp);
    ImageCacheManager* icons = window.image_cache_manager;
    QVERIFY(!icons->uses_disk_cache());
    QSignalSpy ready(icons, &ImageCacheManager::icon_ready);
    // Calling the finish handler directly on the GUI thread emits icon_ready synchronously, so the
    // count is already 1.
    icons->_on_download_finished(QStringLiteral("Vendor.Tool"), QString(), picture("/img/icon.png"));
    QCOMPARE(ready.count(), 1);

    // The details panel must resolve the in-memory path to a picture, not look for a file.
    window.show_app_details(make_entry(QStringLiteral("Vendor.Tool"), QString(), QString()), ready.at(0).at(1).toString());
    QVERIFY(!window.details_icon->pixmap().isNull());
    QVERIFY(window.details_icon->text().isEmpty());
}

void TestIconCache::link_under_the_cache_name_is_replaced_not_followed()
{
    // Someone planted a link under the icon's cache name that points out of the cache.
    const QString target = env->path(QStringLiteral("outside/victim.png"));
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    const QString cache_file = QDir(CACHE_DIR).filePath(QStringLiteral("Vendor.Tool.png"));
    stub.route("/img/icon.png", Reply::ok(picture("/img/icon.png"), "image/png"));
    ImageCacheManager manager(sources());
    QSignalSpy ready(&manager, &ImageCacheManager::icon_ready);
    // The link is planted after the manager was made, so construction sees a plain cache folder
    // and the link only matters when the icon is written.
    QVERIFY(QFile::link(target, cache_file));

    manager.get_icon(make_entry(QStringLiteral("Vendor.Tool"), QString(), stub.url(QStringLiteral("/img/icon.png"))));
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, JOB_WAIT_MS);

    // The target must still not exist: the link was replaced by a regular file rather than written
    // through.
    QVERIFY2(!QFileInfo::exists(target), "the download was written through the link");
    QVERIFY(!QFileInfo(cache_file).isSymLink());
    QCOMPARE(read_file(cache_file), picture("/img/icon.png"));
    QCOMPARE(files_below(CACHE_DIR), QStringList{QStringLiteral("Vendor.Tool.png")}); // no temporary file left
}

void TestIconCache::destroying_the_cache_stops_its_jobs_data()
{
    QTest::addColumn<Reply>("slow");
    QTest::addRow("silent server") << Reply::stall();
    // 10000 bytes at 40 ms each would take several minutes, far beyond any wait here.
    QTest::addRow("trickling server") << Reply::trickle(QByteArray(10000, 'x'), 40);
}

void TestIconCache::destroying_the_cache_stops_its_jobs()
{
    // Downloads that would take half a minute: one running, one queued behind it.
    QFETCH(Reply, slow);
    stub.route("/img/slow.png", slow);
    // Timeouts of 30 s each, with the default 30 s deadline, so only stopping the job can end it
    // quickly.
    auto* manager = new ImageCacheManager(sources(30000, 30000));
    // One pool thread makes the second job wait in the queue behind the first.
    manager->thread_pool->setMaxThreadCount(1);
    QSignalSpy ready(manager, &ImageCacheManager::icon_ready);
    manager->get_icon(make_entry(QStringLiteral("Vendor.Running"), QString(), stub.url(QStringLiteral("/img/slow.png"))));
    manager->get_icon(make_entry(QStringLiteral("Vendor.Queued"), QString(), stub.url(QStringLiteral("/img/slow.png"))));
    QTRY_COMPARE(stub.requests.size(), 1);
    QCOMPARE(stub.open_connections(), 1);

    // QPointer becomes null when the pool is deleted, which shows whether the pool ended with the
    // manager.
    const QPointer<QThreadPool> pool = manager->thread_pool;
    QElapsedTimer clock;
    clock.start();
    // Deleting the manager must stop the running job instead of waiting out its timeouts.
    delete manager;
    QVERIFY2(clock.elapsed() < 5000, "the end of the cache waited for the stalled download");
    // The running job gave up at once, so the pool ended with the cache: nothing is left for
    // the end of the program to wait on.
    QVERIFY(!pool);

    // The stub sees its connection closed once the cancelled request is torn down.
    QTRY_COMPARE_WITH_TIMEOUT(stub.open_connections(), 0, 10000);
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 0);
    QCOMPARE(stub.requests.size(), 1); // the queued job never ran
    QCOMPARE(files_below(CACHE_DIR), QStringList());
}

void TestIconCache::a_job_that_does_not_stop_is_left_behind()
{
    auto* manager = new ImageCacheManager(sources());
    const QPointer<QThreadPool> pool = manager->thread_pool;
    // A job stuck where no stop flag reaches it, for longer than anybody should wait.
    QSemaphore release;
    // The job waits on a semaphore for up to 15 s and checks no stop flag, so cancelling cannot
    // reach it.
    pool->start([&release] { release.tryAcquire(1, 15000); });
    QTRY_COMPARE(pool->activeThreadCount(), 1);

    QElapsedTimer clock;
    clock.start();
    // Deletion returns quickly and leaves the pool alive, not owned by anything that would wait
    // for it in a destructor.
    delete manager;
    QVERIFY2(clock.elapsed() < 5000, "the end of the cache waited for a job that does not stop");
    QVERIFY(pool); // handed to nobody, so no destructor waits for it

    // Releasing the semaphore lets the job end, after which the test deletes the pool itself.
    release.release();
    QVERIFY(pool->waitForDone(10000));
    delete pool.data();
}

void TestIconCache::newest_version_data()
{
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<QString>("newest");

    QTest::addRow("numbers, not text") << QStringList{"1.9.0", "1.10.0"} << "1.10.0";
    QTest::addRow("last part") << QStringList{"3.12.9", "3.12.10", "3.9.12"} << "3.12.10";
    // "5" and "05" compare equal as numbers, so the version with more parts is newer.
    QTest::addRow("more parts") << QStringList{"2024.5", "2024.05.1"} << "2024.05.1";
    // A version with a pre-release suffix ranks below the same version without one.
    QTest::addRow("pre-release below release") << QStringList{"1.0.0", "1.0.0-beta"} << "1.0.0";
    // The parts exceed any integer type, so they must be compared without converting: a 21-digit
    // part beats a 20-digit one.
    QTest::addRow("longer than any integer") << QStringList{"99999999999999999999.1", "100000000000000000000.0"}
                                             << "100000000000000000000.0";
    QTest::addRow("one folder") << QStringList{"10"} << "10";
    QTest::addRow("none") << QStringList{} << QString();
}

void TestIconCache::newest_version()
{
    QFETCH(QStringList, versions);
    QFETCH(QString, newest);
    QCOMPARE(::newest_version(versions), newest);
    // Running again on the reversed list checks that the result does not depend on input order.
    std::reverse(versions.begin(), versions.end());
    QCOMPARE(::newest_version(versions), newest);
}

// QTEST_MAIN creates the application object and runs every private slot; the moc include supplies
// the code for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestIconCache)
#include "tst_iconcache.moc"
