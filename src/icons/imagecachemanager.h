#pragma once

#include "catalogue/jsonvalue.h"
#include "icons/iconsources.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;

// Answers which picture file shows an application's icon: a brand icon beside the program,
// a file in the cache folder, or none for now while a background job fetches it. When the
// cache folder cannot be used, downloaded icons are kept in memory for the session and
// handed out under paths that only pixmap() resolves.
class ImageCacheManager : public QObject {
    Q_OBJECT

public:
    explicit ImageCacheManager(const IconSources& sources = IconSources());
    ~ImageCacheManager() override;

    // The path of an icon at hand (read it with pixmap()), or an empty text (a download may
    // have started).
    QString get_icon(const JsonRef& action);
    QString get_icon(const QString& app_id, const QString& version = QString());
    QString _find_local_icon(const QString& app_id) const;
    // The picture of a path that get_icon or icon_ready gave: kept in memory or read from disk.
    QPixmap pixmap(const QString& image_path) const;
    bool uses_disk_cache() const { return disk_cache_; }

    QThreadPool* thread_pool = nullptr;
    QSet<QString> active_downloads;

    // How long a lookup that could not reach its sources rests before it is tried again.
    static constexpr qint64 RETRY_PAUSE_MS = 5 * 60 * 1000;
    // Milliseconds on a clock that only goes forward; tests put their own clock here.
    std::function<qint64()> now_ms;

public Q_SLOTS:
    void _on_download_finished(const QString& app_id, const QString& image_path, const QByteArray& image = QByteArray(),
                               bool retry_later = false);

Q_SIGNALS:
    void icon_ready(const QString& app_id, const QString& image_path);

private:
    QString request_icon(const QString& app_id, const QString& version, const QString& icon_url);

    IconSources sources_;
    // False when the cache folder was refused (a link, a file, someone else's folder): then
    // nothing is read from it or written to it, and downloads stay in memory_icons_.
    bool disk_cache_ = true;
    QHash<QString, QByteArray> memory_icons_; // in-memory path -> picture bytes
    // Lookups that found nothing, by what they asked for (id, version, icon address): not
    // asked again this session. A row asks on every hover, and the public listing interface
    // allows some sixty requests an hour; an edited address is a new lookup.
    QSet<QString> failed_lookups_;
    // Lookups that could not reach their sources (offline at start, a server error, the
    // allowance used up), with the time from which they may be tried again.
    QHash<QString, qint64> unreachable_lookups_;
    QHash<QString, QString> running_lookups_; // id -> what its running job asks for
    // Raised when the cache goes away; running jobs poll it and give up.
    std::shared_ptr<std::atomic<bool>> stop_requested_;
};
