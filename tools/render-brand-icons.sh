#!/usr/bin/env bash
# Renders the brand icons in brands/ from the Papirus icon theme (Debian package
# papirus-icon-theme, GPL-3) for the applications of the shipped catalogue, and puts the
# theme's licence notice beside them. The PNG files are committed; run this again after a
# change of the table below or of the theme. Ids without a Papirus icon are left out: their
# icons come through the download route.
#
#   tools/render-brand-icons.sh
#
# Needs papirus-icon-theme and librsvg2-bin (installed here when missing, as the Makefile
# installs its packages).
set -euo pipefail
cd "$(dirname "$0")/.."

SIZE=64 # the theme's own size for application icons; rows show 32, the details panel 72
THEME=/usr/share/icons/Papirus/64x64/apps
NOTICE=/usr/share/doc/papirus-icon-theme/copyright
PACKAGES="papirus-icon-theme librsvg2-bin"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
    echo "Installing:$missing"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

# winget id of the shipped catalogue -> Papirus icon name. The file is named by the id, which
# is how the icon cache looks a brand icon up.
table=$(cat <<'TABLE'
7zip.7zip                           7zip
Adobe.Acrobat.Reader.64-bit         acroread
Audacity.Audacity                   audacity
Bitwarden.Bitwarden                 bitwarden
BlenderFoundation.Blender           blender
Brave.Brave                         brave
Discord.Discord                     discord
Docker.DockerDesktop                docker-desktop
EpicGames.EpicGamesLauncher         epic-games
GIMP.GIMP                           gimp
Git.Git                             git
GitHub.GitHubDesktop                github-desktop
Google.Chrome                       google-chrome
HandBrake.HandBrake                 fr.handbrake.ghb
IDRIX.VeraCrypt                     veracrypt
Inkscape.Inkscape                   inkscape
JetBrains.IntelliJIDEA.Community    intellij-idea-community
JetBrains.PyCharm.Community         pycharm-community
Joplin.Joplin                       joplin
KDE.Krita                           krita
KeePassXCTeam.KeePassXC             keepassxc
LibreWolf.LibreWolf                 librewolf
Meltytech.Shotcut                   shotcut
Microsoft.VisualStudioCode          visual-studio-code
Mozilla.Firefox                     firefox
Mozilla.Thunderbird                 thunderbird
OBSProject.OBSStudio                com.obsproject.Studio
ONLYOFFICE.DesktopEditors           onlyoffice-desktopeditors
Obsidian.Obsidian                   obsidian
OpenWhisperSystems.Signal           signal-desktop
Python.Python.3.12                  python
SlackTechnologies.Slack             slack
Spotify.Spotify                     spotify
TeamViewer.TeamViewer               teamviewer
Telegram.TelegramDesktop            telegram-desktop
TheDocumentFoundation.LibreOffice   libreoffice-main
Valve.Steam                         steam
VideoLAN.VLC                        vlc
VivaldiTechnologies.Vivaldi         vivaldi
Zoom.Zoom                           us.zoom.Zoom
TABLE
)

mkdir -p brands
rm -f brands/*.png
count=0
while read -r id icon; do
    [ -n "$id" ] || continue
    source="$THEME/$icon.svg"
    if [ ! -e "$source" ]; then
        echo "no Papirus icon $icon for $id: left to the download route" >&2
        continue
    fi
    rsvg-convert --width "$SIZE" --height "$SIZE" --keep-aspect-ratio --output "brands/$id.png" "$source"
    count=$((count + 1))
done <<< "$table"
cp "$NOTICE" brands/COPYING-papirus
echo "brands/: $count icons rendered at ${SIZE}x$SIZE, licence notice in brands/COPYING-papirus"
