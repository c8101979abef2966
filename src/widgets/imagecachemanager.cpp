/*
 * Holds the icon sources and a thread pool; each lookup here returns an empty path, which the rows
 * treat as no icon and keep their initials.
 */
#include "widgets/imagecachemanager.h"
#include <QThreadPool>

// Parented to the manager, the pool is destroyed with it.
ImageCacheManager::ImageCacheManager(const IconSources& s) : sources_(s) { thread_pool = new QThreadPool(this); }
ImageCacheManager::~ImageCacheManager() = default;
QString ImageCacheManager::get_icon(const JsonRef&) { return {}; }
QString ImageCacheManager::get_icon(const QString&, const QString&) { return {}; }
QString ImageCacheManager::_find_local_icon(const QString&) const { return {}; }
void ImageCacheManager::_on_download_finished(const QString&, const QString&) {}
QString ImageCacheManager::request_icon(const QString&, const QString&, const QString&) { return {}; }
