/* Starts a program and reports, in milliseconds, how long it takes until its top-level window
 * named NAME is on the screen with something other than black drawn at the client point
 * (DX, DY from the window's bottom-left corner). Usage: first-paint NAME DX DY PROGRAM [ARG...] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static Window find_named(Display* x, Window w, const char* name)
{
    char* title = NULL;
    XWindowAttributes a;
    if (XFetchName(x, w, &title) && title)
    {
        int same = strcmp(title, name) == 0;
        XFree(title);
        if (same && XGetWindowAttributes(x, w, &a) && a.map_state == IsViewable && a.width > 50)
            return w;
    }
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(x, w, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = find_named(x, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

/* Windows come and go while the tree is walked: an error about one that went is no failure. */
static int ignore_errors(Display* x, XErrorEvent* error)
{
    (void)x;
    (void)error;
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    Display* x = XOpenDisplay(NULL);
    if (!x)
        return 2;
    XSetErrorHandler(ignore_errors);
    int dx = atoi(argv[2]), dy = atoi(argv[3]);
    double start = now_ms();
    pid_t child = fork();
    if (child == 0)
    {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    int result = 1;
    while (now_ms() - start < 20000)
    {
        Window w = find_named(x, DefaultRootWindow(x), argv[1]);
        if (w)
        {
            XWindowAttributes a;
            XGetWindowAttributes(x, w, &a);
            XImage* image = XGetImage(x, w, dx, a.height - dy, 1, 1, AllPlanes, ZPixmap);
            if (image)
            {
                unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
                XDestroyImage(image);
                if (pixel != 0)
                {
                    printf("%.0f\n", now_ms() - start);
                    result = 0;
                    break;
                }
            }
        }
        usleep(2000);
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(x);
    return result;
}
