#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

// The most names that the install question lists; the rest are counted in one line, so that
// the question's Yes and No stay on the screen however many apps are ticked.
inline constexpr int INSTALL_QUESTION_NAMES = 15;

// The `apps` part of the install question: one "• name" line for each of the first
// INSTALL_QUESTION_NAMES names and, when there are more, a line that counts the others;
// the lines joined by line feeds. A line wider than `max_line_width` pixels in `metrics`
// is cut short with "…", so that no name wraps over several lines of the box.
QString install_question_apps(const QStringList& names, const QFontMetrics& metrics, int max_line_width);
