#pragma once

#include <QScrollArea>

class QVBoxLayout;
class QWidget;

// The frame every tab page shares: a resizable scroll area (a child of `parent`, the tab
// widget) around a content widget with a vertical layout. The builder fills `layout`, then
// calls finish(), which adds the closing stretch and puts the content into the scroll area.
struct ScrollPage {
    QScrollArea* page = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;

    static ScrollPage create(QWidget* parent);
    QScrollArea* finish() const;
    // Deletes a page whose building failed: it was never shown, so none of its handlers runs.
    void discard() const;
};

// Builds a page with `fill(page)`; when filling throws, the half-built page is discarded and
// the failure goes on to the caller.
template <typename Fill>
QScrollArea* build_scroll_page(QWidget* parent, Fill fill)
{
    const ScrollPage scroll_page = ScrollPage::create(parent);
    try {
        fill(scroll_page);
    } catch (...) {
        scroll_page.discard();
        throw;
    }
    return scroll_page.finish();
}
