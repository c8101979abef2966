/*
 * Produces catalogue bytes for tests in two ways. written_catalogue returns one fixed text in the
 * program's own layout. Its unknown keys, null, non-ASCII text and JSON escapes let tests check
 * that a round trip keeps them. one_tab_catalogue builds a JSON tree from a category object and
 * writes it with non-ASCII escaped.
 */
#include "cataloguefixtures.h"

#include "windowfixture.h"

#include "catalogue/jsonwriter.h"

// A catalogue as the program writes it: keys unsorted, unknown keys and values of
// unexpected types, non-ASCII text and control characters.
QByteArray written_catalogue()
{
    return crlf(R"({
    "TabStructure": [
        {
            "tab_name": "Tägliches",
            "categories": [
                "Browser",
                "Werkzeuge"
            ]
        },
        {
            "tab_name": "Rest",
            "categories": [],
            "x_color": "#ff0000"
        }
    ],
    "AppCategories": {
        "Werkzeuge": [
            {
                "text": "Zeichen – Tool 😀",
                "command": "Maker.Tool",
                "info": "Zeile 1\nZeile 2\tTab \u0001 \"zitiert\" \\pfad",
                "type": "portable",
                "default": true,
                "extra_args": "--scope machine",
                "icon_url": "https://example.org/tool.png",
                "x_rating": 4.50
            }
        ],
        "Browser": [
            {
                "command": "Maker.Browser",
                "text": "Browser",
                "default": null
            },
            {
                "text": "Zweiter",
                "command": "Maker.Second"
            },
            {
                "text": "Dritter",
                "command": "Maker.Third"
            }
        ]
    },
    "x_generator": {
        "version": 3,
        "list": [
            [],
            {}
        ]
    },
    "SystemActions": [
        {
            "text": "Temp leeren",
            "command": "del /q %TEMP%\\*",
            "type": "cmd"
        }
    ],
    "WebLinks": {
        "Hilfe": [
            {
                "text": "Forum",
                "url": "https://example.org/forum"
            }
        ]
    }
})");
}

// `categories` must be an object mapping titles to entry arrays. It becomes AppCategories as is,
// and its member keys, in their order, become the tab's category list.
QByteArray one_tab_catalogue(const std::string& tab_name, const JsonRef& categories)
{
    JsonRef titles = JsonValue::make_array();
    // Only each member's key is taken; its entries reach the file through the AppCategories member
    // set below.
    for (const JsonValue::Member& category : categories->members())
        titles->items().push_back(JsonValue::make_string(category.key));
    JsonRef tab = JsonValue::make_object();
    tab->set("tab_name", JsonValue::make_string(tab_name));
    tab->set("categories", titles);
    JsonRef structure = JsonValue::make_array();
    structure->items().push_back(tab);
    JsonRef catalogue = JsonValue::make_object();
    catalogue->set("TabStructure", structure);
    catalogue->set("AppCategories", categories);
    return write_json(catalogue, NonAscii::Escaped);
}
