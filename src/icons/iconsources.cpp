/*
 * One program-wide IconSources, made on first call and then shared by every caller.
 */
#include "icons/iconsources.h"

IconSources& window_icon_sources()
{
    static IconSources sources;
    return sources;
}
