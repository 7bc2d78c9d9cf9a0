// Writes the program's icon, a square PNG, scaled to each size given, as SIZE.png in a folder.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Loads the icon once and scales each size from that one original, so no size inherits another's
// losses. A bad size or a failed write does not stop the sizes after it. The exit status is that
// of the last failure, 2 for a bad size and 1 for a file, or 0 when there was none.
int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: sandolin-icon-sizes ICON.png OUTPUT-FOLDER SIZE...\n");
        return 2;
    }
    GError* error = nullptr;
    GdkPixbuf* icon = gdk_pixbuf_new_from_file(argv[1], &error);
    if (icon == nullptr)
    {
        std::fprintf(stderr, "sandolin-icon-sizes: %s\n", error->message);
        g_error_free(error);
        return 1;
    }
    int status = 0;
    for (int at = 3; at < argc; ++at)
    {
        const int size = std::atoi(argv[at]);
        if (size <= 0 || size > 1024)
        {
            std::fprintf(stderr, "sandolin-icon-sizes: not a size: %s\n", argv[at]);
            status = 2;
            continue;
        }
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(icon, size, size, GDK_INTERP_HYPER);
        const std::string file = std::string(argv[2]) + "/" + std::to_string(size) + ".png";
        if (scaled == nullptr || !gdk_pixbuf_save(scaled, file.c_str(), "png", &error, nullptr))
        {
            std::fprintf(stderr, "sandolin-icon-sizes: cannot write %s\n", file.c_str());
            // Frees the error and sets the pointer back to null, as the next save needs it. A
            // pointer still null, after a failed scaling, is fine too.
            g_clear_error(&error);
            status = 1;
        }
        if (scaled != nullptr)
            g_object_unref(scaled);
    }
    g_object_unref(icon);
    return status;
}
