#pragma once

#include "icons/blockinghttp.h"
#include "icons/iconsources.h"

#include <QObject>
#include <QRunnable>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// Carries a download job's signal, since a runnable cannot emit one. Created on the GUI
// thread, so queued deliveries of `finished` reach receivers there.
class WorkerSignals : public QObject {
    Q_OBJECT

Q_SIGNALS:
    // The icon is in the file image_path, or, for a job without cache file, in the bytes of
    // image. Both empty mean that no icon was obtained; retry_later then tells that a source
    // that decides the outcome could not be reached (no answer, a server error, a rate limit),
    // so that the lookup may succeed another time. Where the manifests are asked, only their
    // requests decide; the entry's own address does only for an id without manifests.
    void finished(const QString& app_id, const QString& image_path, const QByteArray& image, bool retry_later);
};

// The background job that fetches one package's icon into its cache file: first the entry's
// own address, then the addresses that the package's manifests name. Without a cache path
// the job keeps the picture's bytes and hands them over instead. Reports exactly once
// through signals->finished. The pool deletes the job after run().
class IconDownloader : public QRunnable {
public:
    IconDownloader(const QString& app_id, const QString& version, const QString& cache_path,
                   const QString& icon_url, const IconSources& sources = IconSources(),
                   std::shared_ptr<const std::atomic<bool>> stop_requested = nullptr);
    ~IconDownloader() override;

    void run() override;

    QString app_id;
    QString version; // "latest" until run() has picked the newest listed version
    QString cache_path; // empty: keep the picture in memory
    QString icon_url; // empty: the entry gives none
    WorkerSignals* signals;

private:
    // Downloads one image into cache_path; false when the address is not http(s), the request
    // fails, the server answers with an error status or the body is no image. Throws when the
    // file cannot be written.
    bool _download_icon(const QString& url);
    void _emit_finished(const QString& image_path);
    // Notes a request that failed for want of the network.
    void note(const BlockingHttp::Result& result);

    bool find_icon();
    QString newest_listed_version(const QString& package_path);
    QStringList manifest_icon_urls(const QString& folder_url, const QString& file_name, QString* default_locale);
    void write_cache_file(const QByteArray& bytes); // or keeps them, without a cache path

    IconSources sources_;
    std::shared_ptr<const std::atomic<bool>> stop_requested_;
    std::unique_ptr<BlockingHttp> http_; // lives on the pool thread during run()
    bool unreachable_ = false;           // a deciding request went unanswered, see note()
    QByteArray image_;                   // the picture, when there is no cache path
};
