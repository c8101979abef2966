#pragma once

#include <QString>

// Where the icon downloads look: the raw file and contents listing interfaces of the public
// winget manifest repository, how long each request may wait for data and how long its whole
// transfer may take. Both bases end with "/". Fixed for the program; tests point them at a
// local server and shorten the times.
struct IconSources {
    QString raw_base = QStringLiteral("https://raw.githubusercontent.com/microsoft/winget-pkgs/master/manifests/");
    QString listing_base = QStringLiteral("https://api.github.com/repos/microsoft/winget-pkgs/contents/manifests/");
    int manifest_timeout_ms = 5000;   // listing and manifests: each wait for data
    int image_timeout_ms = 8000;      // icon images: each wait for data
    int manifest_deadline_ms = 15000; // listing and manifests: the whole transfer
    int image_deadline_ms = 30000;    // icon images: the whole transfer
};

// The sources of the icon cache that the main window creates: the repository's own addresses.
// Tests, the benchmark and the screenshot tool point them at the local machine before they
// create a window, so that nothing they build fetches from the internet.
IconSources& window_icon_sources();
