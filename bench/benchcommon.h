#pragma once

#include "catalogue/jsonvalue.h"

#include <QElapsedTimer>
#include <QString>

#include <vector>

class QWidget;

// A catalogue of `entries` applications, `per_category` to a category (25 unless told), the
// categories dealt round four application tabs. Names and ids are made so that a search finds a known share of them:
// "studio" two entries in five, "series017" one in 250 (twenty of 5,000).
JsonRef synthetic_catalogue(int entries, int per_category = 25);

// The floor's row: the shape of an application row (a widget with a grid of six children,
// texts set) without any of the program's logic.
QWidget* build_bare_row(const JsonRef& entry, QWidget* parent);

double median(std::vector<double> values);
double fastest(const std::vector<double>& values);
double elapsed_ms(const QElapsedTimer& timer);
// Lets the deferred deletions of the event loop run.
void release_deferred();
