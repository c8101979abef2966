#include "app/weblink.h"

#include "app/prompts.h"
#include "app/translator.h"
#include "platform/platform.h"

#include <QUrl>

bool is_web_address(const QString& address)
{
    // Strict parsing also refuses blanks and quotes, which could break out of the browser's
    // command line once the shell puts the address into it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool open_web_address(QWidget* parent, const QString& address)
{
    if (!is_web_address(address)) {
        prompts::warning(parent, translator->get(QStringLiteral("url_refused_title")),
                         translator->get(QStringLiteral("url_refused_text"), {{QStringLiteral("url"), address}}));
        return false;
    }
    platform::open_in_browser(address); // whether the browser came up is not reported
    return true;
}
