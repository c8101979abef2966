#pragma once

#include <QString>

#include <span>

class QFrame;
class QWidget;

// One of the maker's own products on the last tab.
struct OwnApp {
    const char16_t* name;      // the card's title
    const char16_t* icon;      // picture file name in icons/our_apps/ beside the program
    const char16_t* store_url; // https address of the product's Store page, path /detail/restricted/<12-character id>
    const char16_t* desc;      // one German sentence under the name
};

// The built-in product list, in display order.
std::span<const OwnApp> own_apps();

// The products that the last tab shows: the built-in list. Tests put records of their own
// here before the tabs are built, and put the built-in list back afterwards.
std::span<const OwnApp>& shown_own_apps();

// The card of one product: picture (or a stand-in sign), name, description and store button.
QFrame* create_own_app_card(const OwnApp& app, QWidget* parent, QWidget* main_window);
