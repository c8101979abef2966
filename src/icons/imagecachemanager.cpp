#include "icons/imagecachemanager.h"

#include "app/paths.h"
#include "catalogue/appentry.h"
#include "icons/icondownloader.h"
#include "icons/iconfilename.h"
#include "platform/platform.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThreadPool>

#include <iostream>

namespace {

// How long the cache's end waits for its running jobs to notice the stop flag: a few polls.
constexpr int STOP_GRACE_MS = 500;

const QString BRAND_EXTENSIONS[] = {QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                    QStringLiteral(".ico"), QStringLiteral(".svg")};

// The id itself names a brand file only when it cannot lead out of the brands folder.
bool names_a_plain_file(const QString& app_id)
{
    return !app_id.contains(u'/') && !app_id.contains(u'\\') && app_id != QStringLiteral(".")
        && app_id != QStringLiteral("..");
}

// Where an icon kept in memory is found: a resource path, so that nothing that reads it as
// a file name ever looks on disk.
QString memory_path(const QString& app_id)
{
    return QStringLiteral(":/tarnivo-icons-in-memory/") + safe_file_stem(app_id) + QStringLiteral(".png");
}

QString lookup_key(const QString& app_id, const QString& version, const QString& icon_url)
{
    return app_id + u'\n' + version + u'\n' + icon_url;
}

} // namespace

ImageCacheManager::ImageCacheManager(const IconSources& sources)
    : now_ms([] { return QDeadlineTimer::current().deadline(); }),
      sources_(sources),
      stop_requested_(std::make_shared<std::atomic<bool>>(false))
{
    thread_pool = new QThreadPool(this);
    // The folder lies in the temporary folder, which other users may share: only a folder
    // of this user that nobody else may enter is used. Anything else under its name (a link,
    // a file, a folder that another user made first) is left alone and the icons of this
    // session stay in memory.
    QString error;
    if (!platform::make_private_folder(CACHE_DIR, &error)) {
        disk_cache_ = false;
        std::cerr << "Icon-Cache-Ordner " << CACHE_DIR.toStdString() << " wird nicht benutzt (" << error.toStdString()
                  << "); Icons werden nur im Speicher gehalten." << std::endl;
    }
}

ImageCacheManager::~ImageCacheManager()
{
    // Queued jobs are dropped and running ones told to give up; they notice within one poll
    // of their request, so the wait is short. It has to happen now, while the application
    // object exists: once it is gone Qt delivers no event on any thread, a job's poll never
    // runs again, and whoever waited for the pool then would wait for ever.
    stop_requested_->store(true);
    thread_pool->clear();
    if (thread_pool->waitForDone(STOP_GRACE_MS))
        return; // the idle pool goes with us as our child
    // A job stuck where no poll reaches it is left behind with its pool, which nobody ever
    // deletes, so nothing waits for it; the end of the process takes it along.
    thread_pool->setParent(nullptr);
}

QString ImageCacheManager::get_icon(const JsonRef& action)
{
    if (!action || !action->is_object())
        return request_icon(QString(), QString(), QString());
    return request_icon(appentry::id(action).value_or(QString()), appentry::version(action), appentry::icon_url(action));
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

QPixmap ImageCacheManager::pixmap(const QString& image_path) const
{
    QPixmap picture;
    if (const auto kept = memory_icons_.constFind(image_path); kept != memory_icons_.cend())
        picture.loadFromData(*kept);
    else if (!image_path.isEmpty())
        picture.load(image_path);
    return picture;
}

void ImageCacheManager::_on_download_finished(const QString& app_id, const QString& image_path, const QByteArray& image,
                                              bool retry_later)
{
    active_downloads.remove(app_id);
    const QString lookup = running_lookups_.take(app_id);
    if (image_path.isEmpty() && !image.isEmpty()) {
        const QString kept = memory_path(app_id);
        memory_icons_.insert(kept, image);
        Q_EMIT icon_ready(app_id, kept);
        return;
    }
    if (image_path.isEmpty()) {
        if (lookup.isNull())
            return;
        if (retry_later)
            unreachable_lookups_.insert(lookup, now_ms() + RETRY_PAUSE_MS);
        else
            failed_lookups_.insert(lookup);
        return;
    }
    Q_EMIT icon_ready(app_id, image_path);
}

QString ImageCacheManager::request_icon(const QString& app_id, const QString& version, const QString& icon_url)
{
    if (const QString brand = _find_local_icon(app_id); !brand.isEmpty())
        return brand;
    QString cache_path;
    if (disk_cache_) {
        cache_path = join_path(CACHE_DIR, safe_file_stem(app_id) + QStringLiteral(".png"));
        if (QFileInfo::exists(cache_path))
            return cache_path;
    } else if (const QString kept = memory_path(app_id); memory_icons_.contains(kept)) {
        return kept;
    }
    if (active_downloads.contains(app_id))
        return QString();
    const QString lookup = lookup_key(app_id, version, icon_url);
    if (failed_lookups_.contains(lookup))
        return QString();
    if (const auto resting = unreachable_lookups_.constFind(lookup); resting != unreachable_lookups_.cend()) {
        if (now_ms() < *resting)
            return QString();
        unreachable_lookups_.erase(resting);
    }

    active_downloads.insert(app_id);
    running_lookups_.insert(app_id, lookup);
    auto* job = new IconDownloader(app_id, version, cache_path, icon_url, sources_, stop_requested_);
    connect(job->signals, &WorkerSignals::finished, this, &ImageCacheManager::_on_download_finished,
            Qt::QueuedConnection);
    thread_pool->start(job);
    return QString();
}
