#pragma once

#include <QString>

class QWidget;

// True for a well-formed http or https address with a host: the only kind of address from the
// catalogue that the program hands to the browser.
bool is_web_address(const QString& address);

// Opens a homepage, web link or store page in the default browser. Anything but a web address
// (a local path, file:, a program, a custom scheme) would be started by the shell, so it is
// refused with a message box (parent `parent`) instead. Returns whether the address was handed on.
bool open_web_address(QWidget* parent, const QString& address);
