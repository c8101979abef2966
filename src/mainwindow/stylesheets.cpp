// The two looks of the program. Both sheets hold the same selectors in the same order;
// where two rules of equal weight meet on one widget the later one wins, so the order matters.
// Every text stands out from what is painted behind it by a contrast of at least 4.5:1; a
// changed colour must keep that (the white texts on orange need its darker shades).
#include "mainwindow/stylesheets.h"

// The first rule paints every widget, labels included, in the page colour and text colour; the
// named rules below set their own backgrounds over it. The indicator of AppTextCheckBox is shrunk
// to nothing, so those boxes show only their text. Rules on [hovered], [rowHovered] and [selected]
// read widget properties and take effect once the widget is polished again after a property
// changes. A hovered badge that is not ticked matches [selected="false"] and [rowHovered="true"],
// which weigh the same, so the later one wins; a hovered ticked badge matches the two-property
// rule, which outweighs both.
const char DARK_STYLESHEET[] = R"QSS(QWidget { background-color:#2b2b2b; color:#f0f0f0; font-family:Segoe UI; font-size:10pt; }
QMainWindow,QTabWidget,QScrollArea { border:none; }
QTabWidget::pane { border-top:1px solid #323a43; }
QTabBar::tab { background:#20252a; color:#f5f7fa; border:1px solid #4c555e; border-radius:5px; padding:10px 17px; margin-right:5px; font-size:10pt; }
QTabBar::tab:selected { background:#0969e8; color:#ffffff; border-color:#2686ff; font-weight:700; }
QTabBar::tab:hover:!selected { background:#303840; border-color:#69747f; }
QGroupBox { background-color:#3c3c3c; border:1px solid #4a4a4a; border-radius:5px; margin-top:1ex; font-weight:bold; }
QGroupBox::title { subcontrol-origin:margin; subcontrol-position:top left; padding:0 5px; background-color:#3c3c3c; border-radius:4px; }
QCheckBox { padding:4px; }
QCheckBox#AppTextCheckBox::indicator { width:0; height:0; margin:0; border:none; background:transparent; }
QCheckBox::indicator { width:16px; height:16px; border:1px solid #5a5a5a; border-radius:3px; background-color:#2b2b2b; }
QCheckBox::indicator:hover { border:1px solid #7a7a7a; }
QCheckBox::indicator:checked { background-color:#ff8c00; border:1px solid #e07b00; image:url(none); }
QPushButton { background-color:#4a4a4a; border:1px solid #5a5a5a; padding:5px 10px; border-radius:4px; min-height:18px; }
QPushButton:hover { background-color:#5a5a5a; }
QPushButton:pressed { background-color:#6a6a6a; }
QPlainTextEdit { background-color:#212121; border:1px solid #4a4a4a; border-radius:4px; font-family:Consolas,monaco,monospace; }
QToolTip { background-color:#202020; color:#f4f4f4; border:1px solid #ff8c00; border-radius:6px; padding:8px; font-family:Segoe UI; font-size:10pt; }
QSplitter::handle { background-color:#4a4a4a; }
QSplitter::handle:hover { background-color:#5a5a5a; }
QMenu { background-color:#3c3c3c; border:1px solid #5a5a5a; }
QMenu::item:selected { background-color:#5a5a5a; }
QMenuBar { background-color:#2b2b2b; }
QMenuBar::item { padding:4px 10px; }
QMenuBar::item:selected { background-color:#5a5a5a; }
#repairButton { background-color:#800000; border-color:#a04040; }
#repairButton:hover { background-color:#a00000; }
#actionButton { background-color:#005a9e; border-color:#0078d4; }
#actionButton:hover { background-color:#006fc5; }
#installButton { background-color:#0969e8; color:#ffffff; border:1px solid #2686ff; border-radius:5px; font-size:11pt; font-weight:800; padding:9px 22px; min-height:24px; min-width:230px; }
#installButton:hover { background-color:#026dff; border-color:#5aa5ff; }
#installButton:pressed { background-color:#0756be; }
#updateButton { background-color:#c35500; color:#ffffff; border:1px solid #ff8a2a; border-radius:5px; font-size:11pt; font-weight:800; padding:9px 22px; min-height:24px; min-width:230px; }
#updateButton:hover { background-color:#b04c00; border-color:#ffad69; }
#updateButton:pressed { background-color:#9a4200; }
QWidget#AppEntryWidget { background-color:#303030; border:1px solid transparent; border-bottom-color:#474747; border-radius:4px; }
QWidget#AppEntryWidget[hovered="true"] { background-color:#0f0f0f; border:1px solid #ff8c00; }
QCheckBox#AppTextCheckBox { background:transparent; border:1px solid transparent; border-radius:4px; font-weight:700; padding:3px 5px; color:#f1f5f9; }
QCheckBox#AppTextCheckBox[rowHovered="true"] { background:transparent; color:#ffffff; }
QLabel#DragHandle { background:transparent; color:#8f98a1; font-size:13pt; font-weight:800; padding:0 3px; }
QLabel#DragHandle[rowHovered="true"] { background:transparent; color:#ff8c00; }
QLabel#SelectionBadge { border:1px solid #5a5a5a; border-radius:4px; font-weight:900; font-size:11pt; }
QLabel#SelectionBadge[selected="true"] { background-color:#b36200; color:#ffffff; border-color:#e07b00; }
QLabel#SelectionBadge[selected="false"] { background-color:#2b2b2b; color:#8a8a8a; border-color:#555555; }
QLabel#SelectionBadge[rowHovered="true"] { background-color:#0f0f0f; color:#ffffff; border-color:#5a5a5a; }
QLabel#SelectionBadge[selected="true"][rowHovered="true"] { background-color:#b36200; color:#ffffff; border-color:#e07b00; }
QLabel#AppRowIcon { background-color:#242424; border:1px solid #555; border-radius:5px; color:#f0f0f0; font-weight:800; font-size:9pt; }
QLabel#AppRowIcon[rowHovered="true"] { background-color:#0f0f0f; border-color:#555; color:#ffffff; }
QLabel#AppRowDescription { background:transparent; color:#cfd5dd; font-size:9pt; }
QLabel#AppRowDescription[rowHovered="true"] { background:transparent; color:#e5e7eb; }
QToolButton#AppHomepageButton { background-color:#3a3a3a; border:1px solid #555; border-radius:5px; color:#d8dee9; font-size:13pt; font-weight:800; padding:0; }
QToolButton#AppHomepageButton:hover,QToolButton#AppHomepageButton[rowHovered="true"] { background-color:#b36200; border-color:#e07b00; color:#ffffff; }
QToolButton#AppHomepageButton:disabled { background-color:#292929; border-color:#444; color:#666; }
QFrame#AppDetailsPanel { background-color:#303030; border-left:1px solid #4a4a4a; }
QLabel#DetailsTitle { font-size:13pt; font-weight:800; }
QLabel#DetailsMeta { color:#aeb4bb; font-size:9pt; }
QLabel#DetailsInfo { font-size:10pt; line-height:140%; }
QLabel#DetailsIcon { background-color:#242424; border:1px solid #555; border-radius:8px; color:#f0f0f0; font-weight:800; font-size:16pt; }
QLabel#HeaderSubtitle { color:#a8b0ba; }
QLabel#SearchResultHeader { color:#a0a0a0; }
)QSS";

// The same rules in light colours. A ticked box and a ticked badge are blue rather than orange,
// except a ticked badge in a hovered row. A hovered row turns pale orange, so the texts in it keep
// dark colours. The 230px min-width of the install and update buttons becomes their minimum width,
// which _keep_button_labels_whole then raises to the width their label needs after each change of
// look. DetailsTitle, DetailsInfo and DetailsMeta get no background here: the details panel's own
// sheet makes them transparent over the panel's colour.
const char LIGHT_STYLESHEET[] = R"QSS(QWidget { background-color:#f0f0f0; color:#000000; font-family:Segoe UI; font-size:10pt; }
QMainWindow,QTabWidget,QScrollArea { border:none; }
QTabWidget::pane { border-top:1px solid #c9d2dc; }
QTabBar::tab { background:#e8edf2; color:#1f2933; border:1px solid #aeb9c5; border-radius:5px; padding:10px 17px; margin-right:5px; font-size:10pt; }
QTabBar::tab:selected { background:#0969e8; color:#ffffff; border-color:#0756be; font-weight:700; }
QTabBar::tab:hover:!selected { background:#d7e1eb; border-color:#7e8c9b; }
QGroupBox { background-color:#ffffff; border:1px solid #c0c0c0; border-radius:5px; margin-top:1ex; font-weight:bold; }
QGroupBox::title { subcontrol-origin:margin; subcontrol-position:top left; padding:0 5px; background-color:#ffffff; border-radius:4px; }
QCheckBox { padding:4px; }
QCheckBox#AppTextCheckBox::indicator { width:0; height:0; margin:0; border:none; background:transparent; }
QCheckBox::indicator { width:16px; height:16px; border:1px solid #a0a0a0; border-radius:3px; background-color:#f0f0f0; }
QCheckBox::indicator:hover { border:1px solid #707070; }
QCheckBox::indicator:checked { background-color:#0078d4; border:1px solid #005a9e; image:url(none); }
QPushButton { background-color:#e1e1e1; border:1px solid #adadad; padding:5px 10px; border-radius:4px; min-height:18px; }
QPushButton:hover { background-color:#e5f1fb; border:1px solid #0078d4; }
QPushButton:pressed { background-color:#cce4f7; border:1px solid #005a9e; }
QPlainTextEdit { background-color:#ffffff; border:1px solid #c0c0c0; border-radius:4px; font-family:Consolas,monaco,monospace; color:#000000; }
QToolTip { background-color:#ffffff; color:#202020; border:1px solid #0078d4; border-radius:6px; padding:8px; font-family:Segoe UI; font-size:10pt; }
QSplitter::handle { background-color:#c0c0c0; }
QSplitter::handle:hover { background-color:#a0a0a0; }
QMenu { background-color:#ffffff; border:1px solid #adadad; }
QMenu::item:selected { background-color:#e5f1fb; }
QMenuBar { background-color:#f0f0f0; }
QMenuBar::item { padding:4px 10px; }
QMenuBar::item:selected { background-color:#e5f1fb; }
#repairButton { background-color:#c42b1c; color:white; border-color:#a42315; }
#repairButton:hover { background-color:#a42315; }
#actionButton { background-color:#0078d4; color:white; border-color:#005a9e; }
#actionButton:hover { background-color:#005a9e; }
#installButton { background-color:#0969e8; color:#ffffff; border:1px solid #0756be; border-radius:5px; font-size:11pt; font-weight:800; padding:9px 22px; min-height:24px; min-width:230px; }
#installButton:hover { background-color:#026dff; border-color:#5aa5ff; }
#installButton:pressed { background-color:#0756be; }
#updateButton { background-color:#c35500; color:#ffffff; border:1px solid #c95500; border-radius:5px; font-size:11pt; font-weight:800; padding:9px 22px; min-height:24px; min-width:230px; }
#updateButton:hover { background-color:#b04c00; border-color:#ffad69; }
#updateButton:pressed { background-color:#9a4200; }
QWidget#AppEntryWidget { background-color:#ffffff; border:1px solid transparent; border-bottom-color:#d8dee4; border-radius:4px; }
QWidget#AppEntryWidget[hovered="true"] { background-color:#fff3e0; border:1px solid #ff8c00; }
QCheckBox#AppTextCheckBox { background:transparent; border:1px solid transparent; border-radius:4px; font-weight:700; padding:3px 5px; color:#111827; }
QCheckBox#AppTextCheckBox[rowHovered="true"] { background:transparent; color:#111827; }
QLabel#DragHandle { background:transparent; color:#6d7883; font-size:13pt; font-weight:800; padding:0 3px; }
QLabel#DragHandle[rowHovered="true"] { background:transparent; color:#a95d00; }
QLabel#SelectionBadge { border:1px solid #a0a0a0; border-radius:4px; font-weight:900; font-size:11pt; }
QLabel#SelectionBadge[selected="true"] { background-color:#0078d4; color:#ffffff; border-color:#005a9e; }
QLabel#SelectionBadge[selected="false"] { background-color:#f0f0f0; color:#777777; border-color:#b8b8b8; }
QLabel#SelectionBadge[rowHovered="true"] { background-color:#fffaf2; color:#4b5563; border-color:#ff8c00; }
QLabel#SelectionBadge[selected="true"][rowHovered="true"] { background-color:#b36200; color:#ffffff; border-color:#e07b00; }
QLabel#AppRowIcon { background-color:#f6f6f6; border:1px solid #c6c6c6; border-radius:5px; color:#333333; font-weight:800; font-size:9pt; }
QLabel#AppRowIcon[rowHovered="true"] { background-color:#ffffff; border-color:#ff8c00; color:#111827; }
QLabel#AppRowDescription { background:transparent; color:#4b5563; font-size:9pt; }
QLabel#AppRowDescription[rowHovered="true"] { background:transparent; color:#1f2937; }
QToolButton#AppHomepageButton { background-color:#f6f6f6; border:1px solid #c6c6c6; border-radius:5px; color:#333333; font-size:13pt; font-weight:800; padding:0; }
QToolButton#AppHomepageButton:hover,QToolButton#AppHomepageButton[rowHovered="true"] { background-color:#b36200; border-color:#e07b00; color:#ffffff; }
QToolButton#AppHomepageButton:disabled { background-color:#eeeeee; border-color:#d0d0d0; color:#aaaaaa; }
QFrame#AppDetailsPanel { background-color:#ffffff; border-left:1px solid #c0c0c0; }
QLabel#DetailsTitle { font-size:13pt; font-weight:800; }
QLabel#DetailsMeta { color:#57606a; font-size:9pt; }
QLabel#DetailsInfo { font-size:10pt; line-height:140%; }
QLabel#DetailsIcon { background-color:#f6f6f6; border:1px solid #c6c6c6; border-radius:8px; color:#333333; font-weight:800; font-size:16pt; }
QLabel#HeaderSubtitle { color:#636e7d; }
QLabel#SearchResultHeader { color:#666666; }
)QSS";

// Placeholder greys, one for each look, held outside the sheets; each equals the
// SearchResultHeader colour of its sheet.
const char DARK_PLACEHOLDER_COLOUR[] = "#a0a0a0";
const char LIGHT_PLACEHOLDER_COLOUR[] = "#666666";
