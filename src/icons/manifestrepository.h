#pragma once

#include <QString>
#include <QStringList>

// How the public winget manifest repository lays out its packages.

// The folders of a package below "manifests/": the first letter of the publisher in lower
// case, then one folder for every dot-separated part of the id (Python.Python.3.12 lives in
// p/Python/Python/3/12). Throws std::runtime_error when a part is empty (".Tool", "A..B").
QStringList package_folders(const QString& app_id);

// Path segments joined by "/", each percent-encoded so that no text from an id, a listing
// or a manifest can add a segment, a query or a fragment to an address. Throws
// std::runtime_error for a segment "." or "..", which no encoding keeps in its place.
QString encoded_path(const QStringList& segments);

// Whether an entry of a package folder's listing names a version folder. Besides its version
// folders a package folder holds files (.validation) and the folders of sub-packages, named by
// a word (Nightly, ESR, Insiders) or a locale (en-US). Versions begin with a digit (1.2.3,
// 2024.05, 3.12.10-rc1), sub-packages do not; that is the rule. A sub-package named by a
// number alone (the "12" of Python.Python.3.12 seen from Python.Python.3) cannot be told from
// a version by its name; the full id of such a package leads past it.
bool is_version_folder(const QString& name);

// Orders two versions: the dot-separated parts are compared one after another, each by the
// number it begins with (numerically, of any length) and then by the text after that number;
// a part with text after its number ranks below the bare number (1.0.0-beta < 1.0.0), a part
// without a number below any with one, and a missing part counts as 0 (1.2 == 1.2.0).
// Negative, zero or positive, as a is below, equal to or above b.
int compare_versions(const QString& a, const QString& b);

// The greatest of the names by compare_versions (equal versions: the greater text); an empty
// text for an empty list.
QString newest_version(const QStringList& names);
