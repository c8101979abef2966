#pragma once

// The program's two style sheets, set on the main window as a whole (set_theme). They select
// widgets by object name and by the dynamic properties "hovered", "rowHovered" and "selected".
extern const char DARK_STYLESHEET[];
extern const char LIGHT_STYLESHEET[];

// Colours that the sheets cannot give: the search field's placeholder text in each look.
extern const char DARK_PLACEHOLDER_COLOUR[];
extern const char LIGHT_PLACEHOLDER_COLOUR[];
