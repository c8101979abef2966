#include "icons/imagecachemanager.h"

#include "app/paths.h"
#include "icons/icondownloader.h"
#include "icons/iconfilename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <stdexcept>

namespace {

const QString BRAND_EXTENSIONS[] = {QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                    QStringLiteral(".ico"), QStringLiteral(".svg")};

// The id itself names a brand file only when it cannot lead out of the brands folder.
bool names_a_plain_file(const QString& app_id)
{
    return !app_id.contains(u'/') && !app_id.contains(u'\\') && app_id != QStringLiteral(".")
        && app_id != QStringLiteral("..");
}

} // namespace

ImageCacheManager::ImageCacheManager(const IconSources& sources)
    : sources_(sources), stop_requested_(std::make_shared<std::atomic<bool>>(false))
{
    thread_pool = new QThreadPool(this);
    if (!QFileInfo(CACHE_DIR).isDir() && !QDir().mkpath(CACHE_DIR))
        throw std::runtime_error("Der Icon-Cache-Ordner " + CACHE_DIR.toStdString() + " konnte nicht angelegt werden");
}

ImageCacheManager::~ImageCacheManager()
{
    // Closing the window must not wait for downloads: queued jobs are dropped, running ones
    // are told to give up at their next poll, and the pool is left to wind down on its own.
    // A job needs nothing of ours: it holds copies of its settings, the stop flag is shared,
    // and its signal carrier loses the connection to us when we are gone.
    stop_requested_->store(true);
    thread_pool->clear();
    if (thread_pool->activeThreadCount() == 0)
        return; // the idle pool goes with us as our child
    // The application object deletes the pool at its own end, by when every job has seen
    // the flag; without one the pool is left to the process's end.
    thread_pool->setParent(QCoreApplication::instance());
}

QString ImageCacheManager::get_icon(const JsonRef& action)
{
    if (!action || !action->is_object())
        return request_icon(QString(), QString(), QString());
    const QString app_id = action->text_or("command");
    const QString version = action->text_or("version");
    const QString icon_url = action->text_or("icon_url");
    return request_icon(app_id, version, icon_url);
}

QString ImageCacheManager::get_icon(const QString& app_id, const QString& version)
{
    return request_icon(app_id, version, QString());
}

QString ImageCacheManager::_find_local_icon(const QString& app_id) const
{
    if (app_id.isEmpty())
        return QString();
    const QString safe_id = safe_file_stem(app_id);
    // Runs on every hover: an id that needs no escaping names one file per extension, not two.
    const bool plain_differs = names_a_plain_file(app_id) && app_id != safe_id;
    for (const QString& extension : BRAND_EXTENSIONS) {
        if (plain_differs) {
            const QString plain = join_path(BRANDS_DIR, app_id + extension);
            if (QFileInfo::exists(plain))
                return plain;
        }
        const QString safe = join_path(BRANDS_DIR, safe_id + extension);
        if (QFileInfo::exists(safe))
            return safe;
    }
    return QString();
}

void ImageCacheManager::_on_download_finished(const QString& app_id, const QString& image_path)
{
    active_downloads.remove(app_id);
    if (!image_path.isEmpty())
        Q_EMIT icon_ready(app_id, image_path);
}

QString ImageCacheManager::request_icon(const QString& app_id, const QString& version, const QString& icon_url)
{
    if (const QString brand = _find_local_icon(app_id); !brand.isEmpty())
        return brand;
    const QString cache_path = join_path(CACHE_DIR, safe_file_stem(app_id) + QStringLiteral(".png"));
    if (QFileInfo::exists(cache_path))
        return cache_path;
    if (active_downloads.contains(app_id))
        return QString();

    active_downloads.insert(app_id);
    auto* job = new IconDownloader(app_id, version, cache_path, icon_url, sources_, stop_requested_);
    connect(job->signals, &WorkerSignals::finished, this, &ImageCacheManager::_on_download_finished,
            Qt::QueuedConnection);
    thread_pool->start(job);
    return QString();
}
