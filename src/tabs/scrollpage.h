#pragma once

#include <QScrollArea>

#include <optional>

class QTabWidget;
class QVBoxLayout;
class QWidget;

// The frame every tab page shares: a resizable scroll area inside the tab widget `tabs`
// around a content widget with a vertical layout. The builder fills `layout`, then calls
// finish(), which adds the closing stretch.
struct ScrollPage {
    QScrollArea* page = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;

    static ScrollPage create(QTabWidget* tabs);
    QScrollArea* finish() const;
    // Deletes a page whose building failed: it was never shown, so none of its handlers runs.
    void discard() const;
};

// Builds a page with `fill(page)`; when filling throws, the half-built page is discarded and
// the failure goes on to the caller.
template <typename Fill>
QScrollArea* build_scroll_page(QTabWidget* tabs, Fill fill)
{
    const ScrollPage scroll_page = ScrollPage::create(tabs);
    try {
        fill(scroll_page);
    } catch (...) {
        scroll_page.discard();
        throw;
    }
    return scroll_page.finish();
}

// The vertical scroll position of the current page of `tabs`, when that page scrolls.
std::optional<int> current_page_scroll(const QTabWidget* tabs);

// Scrolls the current page of `tabs` to `position`, as far as the page reaches, and so builds
// the rows that come into view there; also right after the page was built and shown.
void scroll_current_page(QTabWidget* tabs, int position);
