#include "icons/icondownloader.h"

#include "catalogue/jsonreader.h"
#include "icons/blockinghttp.h"
#include "icons/manifestrepository.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QFile>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

const QString LATEST = QStringLiteral("latest");
const QByteArray USER_AGENT = QByteArrayLiteral("Tarnivo/1.0");

// Caps on what a server may send us. A package folder's listing names at most a thousand
// entries (the interface lists no more) of under a kilobyte each, a manifest is a few
// kilobytes, an icon a few hundred.
constexpr qint64 MAX_LISTING_BYTES = 2 * 1024 * 1024;
constexpr qint64 MAX_MANIFEST_BYTES = 1024 * 1024;
constexpr qint64 MAX_IMAGE_BYTES = 8 * 1024 * 1024;
constexpr int MAX_IMAGE_SIDE = 4096;

bool decodes_as_image(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MAX_IMAGE_SIDE || size.height() > MAX_IMAGE_SIDE))
        return false;
    const QImage image = reader.read();
    return !image.isNull() && image.width() <= MAX_IMAGE_SIDE && image.height() <= MAX_IMAGE_SIDE;
}

std::filesystem::path file_system_path(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A scalar's text; anything else (absent, null, a map, a list) gives an empty text.
QString scalar_text(const YAML::Node& node)
{
    if (!node.IsDefined() || !node.IsScalar())
        return QString();
    return QString::fromStdString(node.Scalar());
}

// The icon addresses that a manifest names, in order: "IconUrl" at the top (as older tools
// wrote it) and the entries of "Icons", which is where the default-locale manifest keeps them.
QStringList icon_urls_of(const YAML::Node& manifest)
{
    QStringList urls;
    if (const QString url = scalar_text(manifest["IconUrl"]); !url.isEmpty())
        urls.append(url);
    const YAML::Node icons = manifest["Icons"];
    if (icons.IsDefined() && icons.IsSequence()) {
        for (const YAML::Node& icon : icons) {
            if (!icon.IsMap())
                continue;
            if (const QString url = scalar_text(icon["IconUrl"]); !url.isEmpty())
                urls.append(url);
        }
    }
    return urls;
}

} // namespace

IconDownloader::IconDownloader(const QString& app_id_, const QString& version_, const QString& cache_path_,
                               const QString& icon_url_, const IconSources& sources,
                               std::shared_ptr<const std::atomic<bool>> stop_requested)
    : app_id(app_id_),
      version(version_.isEmpty() ? LATEST : version_),
      cache_path(cache_path_),
      icon_url(icon_url_),
      signals(new WorkerSignals),
      sources_(sources),
      stop_requested_(std::move(stop_requested))
{
}

IconDownloader::~IconDownloader()
{
    // The carrier belongs to the GUI thread: a job that never ran is dropped there, one that
    // ran ends on a pool thread and hands its carrier back to be deleted at home.
    if (QThread::currentThread() == signals->thread())
        delete signals;
    else
        signals->deleteLater();
}

void IconDownloader::run()
{
    QString image_path;
    try {
        http_ = std::make_unique<BlockingHttp>(stop_requested_);
        if (find_icon())
            image_path = cache_path;
    } catch (const JobStopped&) {
        image_path.clear();
        image_.clear();
    } catch (const std::exception& error) {
        std::cerr << "Fehler im Downloader-Thread für " << app_id.toStdString() << ": " << error.what() << std::endl;
        image_path.clear();
        image_.clear();
    }
    http_.reset();
    _emit_finished(image_path);
}

bool IconDownloader::find_icon()
{
    if (!icon_url.isEmpty() && _download_icon(icon_url))
        return true;
    if (!app_id.contains(u'.'))
        return false;
    // From here on the manifests decide. When they answer that there is nothing, the entry's
    // own address having gone unanswered (a host gone for good, a refused certificate, or the
    // network away for now) is no reason to ask again: only their own requests count.
    unreachable_ = false;

    const QString package_path = encoded_path(package_folders(app_id));
    if (version == LATEST) {
        version = newest_listed_version(package_path);
        if (version.isEmpty())
            return false;
    }

    const QString folder_url = sources_.raw_base + package_path + u'/' + encoded_path({version}) + u'/';
    QString default_locale;
    // The version manifest first: it also names the default locale.
    const QString manifests[] = {app_id + QStringLiteral(".yaml"), app_id + QStringLiteral(".installer.yaml")};
    for (int i = 0; i < 2; ++i) {
        for (const QString& url : manifest_icon_urls(folder_url, manifests[i], i == 0 ? &default_locale : nullptr)) {
            if (_download_icon(url))
                return true;
        }
    }
    // Since manifest schema 1.5 the icons live in the default-locale manifest, which the
    // version manifest names.
    if (!default_locale.isEmpty()) {
        const QString file_name = app_id + QStringLiteral(".locale.") + default_locale + QStringLiteral(".yaml");
        for (const QString& url : manifest_icon_urls(folder_url, file_name, nullptr)) {
            if (_download_icon(url))
                return true;
        }
    }
    return false;
}

QString IconDownloader::newest_listed_version(const QString& package_path)
{
    try {
        const BlockingHttp::Result listing =
            http_->get(QUrl(sources_.listing_base + package_path),
                       {sources_.manifest_timeout_ms, sources_.manifest_deadline_ms, MAX_LISTING_BYTES});
        note(listing);
        if (!listing.answered)
            return QString();
        const JsonRef entries = parse_json(listing.body);
        if (!entries->is_array())
            return QString();
        QStringList versions;
        for (const JsonRef& entry : entries->items()) {
            if (!entry->is_object() || entry->string_member("type") != QStringLiteral("dir"))
                continue;
            const QString name = entry->string_member("name").value_or(QString());
            if (is_version_folder(name))
                versions.append(name);
        }
        return newest_version(versions);
    } catch (const JobStopped&) {
        throw;
    } catch (const std::exception&) {
        return QString(); // the listing route ends quietly, whatever went wrong
    }
}

QStringList IconDownloader::manifest_icon_urls(const QString& folder_url, const QString& file_name, QString* default_locale)
{
    const BlockingHttp::Result answer =
        http_->get(QUrl(folder_url + encoded_path({file_name})),
                   {sources_.manifest_timeout_ms, sources_.manifest_deadline_ms, MAX_MANIFEST_BYTES});
    note(answer);
    if (!answer.answered || answer.status != 200)
        return {};
    try {
        const YAML::Node manifest = YAML::Load(answer.body.toStdString());
        if (!manifest.IsMap())
            return {};
        if (default_locale)
            *default_locale = scalar_text(manifest["DefaultLocale"]);
        return icon_urls_of(manifest);
    } catch (const YAML::Exception&) {
        return {}; // a manifest we cannot read counts as a missing one
    }
}

bool IconDownloader::_download_icon(const QString& url)
{
    if (url.isEmpty())
        return false;
    const QUrl address(url);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return false;
    const BlockingHttp::Result answer =
        http_->get(address, {sources_.image_timeout_ms, sources_.image_deadline_ms, MAX_IMAGE_BYTES}, USER_AGENT);
    note(answer);
    if (!answer.answered || (answer.status >= 400 && answer.status <= 599))
        return false;
    if (!decodes_as_image(answer.body))
        return false;
    write_cache_file(answer.body);
    return true;
}

void IconDownloader::write_cache_file(const QByteArray& bytes)
{
    http_->throw_if_stopped();
    if (cache_path.isEmpty()) {
        image_ = bytes;
        return;
    }
    // A fresh file of our own in the cache folder, renamed over the cache name when complete:
    // nobody finds a half-written icon, and whatever lies under the cache name (a link planted
    // by someone else, say) is replaced as a name, never written through.
    QTemporaryFile file(cache_path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        throw std::runtime_error("Cache-Datei " + cache_path.toStdString() + " nicht beschreibbar: " + file.errorString().toStdString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("Cache-Datei " + cache_path.toStdString() + " nicht geschrieben: " + file.errorString().toStdString());
    file.close();
    std::error_code error;
    std::filesystem::rename(file_system_path(file.fileName()), file_system_path(cache_path), error);
    if (error)
        throw std::runtime_error("Cache-Datei " + cache_path.toStdString() + " nicht geschrieben: " + error.message());
    file.setAutoRemove(false); // it is the cache file now
}

void IconDownloader::note(const BlockingHttp::Result& result)
{
    if (result.unreachable())
        unreachable_ = true;
}

void IconDownloader::_emit_finished(const QString& image_path)
{
    const bool found = !image_path.isEmpty() || !image_.isEmpty();
    Q_EMIT signals->finished(app_id, image_path, image_, !found && unreachable_);
}
