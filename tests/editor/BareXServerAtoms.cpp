// JUCE 7.0.5 writes window properties keyed by atoms it only looks up, never creates
// (WM_PROTOCOLS and a few more). A window manager creates them; on an X server without one,
// such as the Xvfb the tests run under, they are missing, and the first window JUCE opens
// ends the process with a BadAtom error. Creating them before JUCE connects avoids that.
// The connection stays open for the whole run: an X server with no clients left resets and
// forgets its atoms. Nothing happens without a display or without libX11.
#include <cstdlib>
#include <initializer_list>

#include <dlfcn.h>

namespace
{
struct BareXServerAtoms
{
    BareXServerAtoms()
    {
        const char* displayName = std::getenv ("DISPLAY");
        if (displayName == nullptr || *displayName == '\0')
            return;

        void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            return;

        using OpenDisplay = void* (*)(const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        if (void* display = openDisplay (displayName))
            for (const char* name :
                 {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                  "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL",
                  "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE_SKIP_TASKBAR"})
                internAtom (display, name, 0);
    }
};

const BareXServerAtoms bareXServerAtoms;
} // namespace
