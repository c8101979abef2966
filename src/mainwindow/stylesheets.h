#pragma once

// The program's two style sheets, set on the main window as a whole (set_theme). They select
// widgets by object name and by the dynamic properties "hovered", "rowHovered" and "selected".
extern const char DARK_STYLESHEET[];
extern const char LIGHT_STYLESHEET[];
