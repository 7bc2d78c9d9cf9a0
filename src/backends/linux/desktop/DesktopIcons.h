#pragma once

#include <glib.h>

// The program's icons in every size its embedded icon groups hold, as GdkPixbufs for a window's
// icon list; decoded once and kept for the life of the process. Empty when none can be read.
GList* programIcons();
