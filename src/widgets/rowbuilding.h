#pragma once

#include <QString>

#include <functional>

class QLayout;
class QWidget;

// Helpers for lists that build their rows a few at a time, as they come into view.

// Each row shown into a list on screen would have the list laid out again; with the layout off
// while the rows come, it is laid out once for all of them when this goes out of scope.
class LayoutPause {
public:
    // `list` is the widget `layout` lays out; nothing is paused while it is hidden.
    LayoutPause(QLayout* layout, const QWidget* list);
    ~LayoutPause();
    LayoutPause(const LayoutPause&) = delete;
    LayoutPause& operator=(const LayoutPause&) = delete;

    // Whether the list was on screen: its new rows are to be shown.
    bool showing() const { return showing_; }

private:
    QLayout* layout_;
    bool showing_;
};

// Puts the widgets of `row` that Tab stops at into the window's tab order right after those of
// `previous` (the built row above it), or, without one, right before those of `next` (the built
// row below it). A row built after the rows around it is otherwise reached last.
void keep_tab_order(QWidget* row, const QWidget* previous, const QWidget* next);

// Runs `build`; a failure is written to the console as "Fehler beim Aufbau der <what_is_built>"
// with its reason, instead of ending the program from an event handler.
void build_reporting_failure(const QString& what_is_built, const std::function<void()>& build);
