#pragma once

#include <QScrollArea>

#include <optional>

class QTabWidget;
class QVBoxLayout;
class QWidget;

// The scroll area of a tab page. It scrolls its page up and down only: it is never narrower
// than the page's content needs beside a vertical scroll bar, so the window's minimum width
// follows what its pages hold. Its view is never lower than `set_minimum_view_height` asks.
class PageScrollArea : public QScrollArea {
public:
    explicit PageScrollArea(QWidget* parent = nullptr);

    void set_minimum_view_height(int height);
    QSize minimumSizeHint() const override;

private:
    int minimum_view_height_ = 0;
};

// The frame every tab page shares: a resizable scroll area inside the tab widget `tabs`
// around a content widget with a vertical layout. The builder fills `layout`, then calls
// finish(), which adds the closing stretch.
struct ScrollPage {
    PageScrollArea* page = nullptr;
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
