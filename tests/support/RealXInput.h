#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include <dlfcn.h>

namespace juce
{
// JUCE's own message dispatch, which its modal loops use; modal loops are compiled out.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace zr::tz::testing
{
/** Mouse clicks and key strokes made by the X server's test extension, on a connection of
    its own: the server sends them to the windows as it sends a user's, with the pointer
    moved and the keyboard focus where the server keeps it. Loaded at run time, so a test
    without a display or without the library skips instead of failing to link. */
class RealXInput
{
public:
    RealXInput()
    {
        const char* displayName = std::getenv ("DISPLAY");
        if (displayName == nullptr || *displayName == '\0')
            return;
        x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        xtst = dlopen ("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (x11 == nullptr || xtst == nullptr)
            return;

        openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
        flush = reinterpret_cast<Flush> (dlsym (x11, "XSync"));
        stringToKeysym = reinterpret_cast<StringToKeysym> (dlsym (x11, "XStringToKeysym"));
        keysymToKeycode = reinterpret_cast<KeysymToKeycode> (dlsym (x11, "XKeysymToKeycode"));
        fakeMotion = reinterpret_cast<FakeMotion> (dlsym (xtst, "XTestFakeMotionEvent"));
        fakeButton = reinterpret_cast<FakeButton> (dlsym (xtst, "XTestFakeButtonEvent"));
        fakeKey = reinterpret_cast<FakeKey> (dlsym (xtst, "XTestFakeKeyEvent"));
        if (openDisplay == nullptr || closeDisplay == nullptr || flush == nullptr || stringToKeysym == nullptr ||
            keysymToKeycode == nullptr || fakeMotion == nullptr || fakeButton == nullptr || fakeKey == nullptr)
            return;
        display = openDisplay (displayName);
    }

    ~RealXInput()
    {
        if (display != nullptr)
            closeDisplay (display);
        if (xtst != nullptr)
            dlclose (xtst);
        if (x11 != nullptr)
            dlclose (x11);
    }

    bool isAvailable() const noexcept { return display != nullptr; }

    /** Moves the pointer to the screen point and clicks the left button there. */
    void click (juce::Point<int> screenPoint)
    {
        fakeMotion (display, -1, screenPoint.x, screenPoint.y, 0);
        fakeButton (display, leftButton, 1, 0);
        fakeButton (display, leftButton, 0, 0);
        flush (display, 0);
    }

    /** Presses and releases one key, named as X names its key symbols ("Return", "5"). */
    void key (const char* keysymName)
    {
        const auto code = keysymToKeycode (display, stringToKeysym (keysymName));
        fakeKey (display, code, 1, 0);
        fakeKey (display, code, 0, 0);
        flush (display, 0);
    }

    /** Types the text key by key: digits, letters, '.', '-' and ' '. */
    void type (const juce::String& text)
    {
        for (const auto character : text)
        {
            if (juce::CharacterFunctions::isUpperCase (character))
            {
                const auto shift = keysymToKeycode (display, stringToKeysym ("Shift_L"));
                fakeKey (display, shift, 1, 0);
                key (juce::String::charToString (juce::CharacterFunctions::toLowerCase (character)).toRawUTF8());
                fakeKey (display, shift, 0, 0);
                flush (display, 0);
            }
            else if (character == '.')
                key ("period");
            else if (character == '-')
                key ("minus");
            else if (character == ' ')
                key ("space");
            else
                key (juce::String::charToString (character).toRawUTF8());
        }
    }

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*) (void*);
    using Flush = int (*) (void*, int);
    using StringToKeysym = unsigned long (*) (const char*);
    using KeysymToKeycode = unsigned char (*) (void*, unsigned long);
    using FakeMotion = int (*) (void*, int, int, int, unsigned long);
    using FakeButton = int (*) (void*, unsigned int, int, unsigned long);
    using FakeKey = int (*) (void*, unsigned int, int, unsigned long);

    static constexpr unsigned int leftButton = 1;

    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    Flush flush = nullptr;
    StringToKeysym stringToKeysym = nullptr;
    KeysymToKeycode keysymToKeycode = nullptr;
    FakeMotion fakeMotion = nullptr;
    FakeButton fakeButton = nullptr;
    FakeKey fakeKey = nullptr;
};

/** Delivers messages, the window system's events among them, until the condition holds or
    the time limit has passed; the limit only bounds a failing wait. */
template <typename Condition> bool deliverUntil (Condition condition, int timeLimitMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeLimitMs);
    while (! condition() && juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return condition();
}
} // namespace zr::tz::testing
