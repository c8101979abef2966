#pragma once

#include "catalogue/jsonvalue.h"

#include <QByteArray>

#include <string>

// A catalogue exactly as the program writes it, with unsorted keys, unknown keys and
// values of unexpected types, non-ASCII text and control characters.
QByteArray written_catalogue();

// A catalogue of the application categories `categories` (title to list of entries), all of
// them shown in one tab named `tab_name`, in their order.
QByteArray one_tab_catalogue(const std::string& tab_name, const JsonRef& categories);
