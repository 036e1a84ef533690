#pragma once

#include <cstdlib>

#if defined (__linux__)
 #include <dlfcn.h>
#endif

/** A bare X server without a window manager lacks the window manager's atoms, which the
    framework's window code looks up "only if they exist" once, when it first opens the display,
    and then uses unchecked. A test that puts a window on the screen interns them before main
    with one static WindowManagerAtoms, on a connection kept open for the whole run so that the
    server does not reset and forget them. Windows has no such server, so there it does nothing. */
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
       #if defined (__linux__)
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;

        if (display == nullptr || internAtom == nullptr)
            return;

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN", "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS" })
            internAtom (display, name, 0);
       #endif
    }

    // Held for the whole run on purpose, and so never taken for a leak.
    void* x11 = nullptr;
    void* display = nullptr;
};
