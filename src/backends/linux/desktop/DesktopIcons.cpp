/*
 * Decodes the embedded icon groups with gdk-pixbuf's ICO loader into one list on the first call
 * and hands that same list out afterwards. A group that is missing or does not decode is skipped.
 * The program's resources must be installed before the first call, since an empty result is kept
 * as well.
 */
#include "backends/linux/desktop/DesktopIcons.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/ProgramResources.h"
#include "platform/Service.h"

namespace
{
// The small icon of the window and the two large ones of the program file.
constexpr int iconGroups[] = {341, 340};

GdkPixbuf* decodeIcon(const ResourceBytes& bytes)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("ico", nullptr);
    if (loader == nullptr)
        return nullptr;
    GdkPixbuf* icon = nullptr;
    if (gdk_pixbuf_loader_write(loader, bytes.data, bytes.size, nullptr) && gdk_pixbuf_loader_close(loader, nullptr))
    {
        icon = gdk_pixbuf_loader_get_pixbuf(loader);
        // The loader owns the pixbuf, so this reference keeps it alive past the loader's release;
        // it passes to the caller.
        if (icon != nullptr)
            g_object_ref(icon);
    }
    else
    {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return icon;
}

GList* decodeAll()
{
    GList* icons = nullptr;
    if (!Service<ProgramResources>::installed())
        return icons;
    for (int group : iconGroups)
    {
        const std::optional<ResourceBytes> bytes =
            Service<ProgramResources>::get().find(ResourceName(group), ResourceType::IconGroup);
        if (!bytes)
            continue;
        if (GdkPixbuf* icon = decodeIcon(*bytes))
            icons = g_list_append(icons, icon);
    }
    return icons;
}
}

GList* programIcons()
{
    static GList* const icons = decodeAll();
    return icons;
}
