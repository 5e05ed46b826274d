#pragma once

#include <IUpdateService.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include <dlfcn.h>

namespace zr::tz::testing
{
/** Answers of a fake update check, shared between the test and the component that owns
    the fake. The automatic and the online check can each be held at a gate, standing for a
    slow network, to see that nobody waits for them; as with the real check, a cancel
    reaches only a check in progress, and opens its gate. */
struct UpdateAnswers
{
    bool automaticAnswer = false;
    bool onlineAnswer = false;
    bool connectionFailed = false;
    juce::String latestVersion {"1.5"};
    juce::String releaseNotes {"Faster.<br>Smaller."};

    /** Held closed, the automatic check has not yet begun (a cancel cannot reach it). */
    juce::WaitableEvent automaticBegins {true};
    juce::WaitableEvent automaticGate {true};
    std::atomic<bool> automaticCalled {false};
    std::atomic<bool> automaticStarted {false};
    std::atomic<bool> onlineInProgress {false};
    std::atomic<bool> automaticFinished {false};
    std::atomic<bool> automaticCancelled {false};
    std::atomic<bool> automaticOnMessageThread {false};
    juce::WaitableEvent onlineGate {true};
    std::atomic<bool> onlineCancelled {false};
    std::atomic<bool> onlineOnMessageThread {false};
    std::atomic<int> onlineChecks {0};
    std::atomic<int> onlineTimeLimitMs {0};
    std::atomic<bool> onlineCheckSawAutomaticRunning {false};

    UpdateAnswers()
    {
        automaticBegins.signal();
        automaticGate.signal();
        onlineGate.signal();
    }
};

class FakeUpdateService : public IUpdateService
{
public:
    explicit FakeUpdateService (std::shared_ptr<UpdateAnswers> answersToGive) : answers (std::move (answersToGive)) { }

    bool isUpdateAvailable() override
    {
        answers->automaticOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        answers->automaticCalled = true;
        answers->automaticBegins.wait (-1);
        answers->automaticStarted = true;
        answers->automaticGate.wait (-1);
        answers->automaticFinished = true;
        return answers->automaticAnswer;
    }

    void cancelCheck() override
    {
        if (answers->automaticStarted && ! answers->automaticFinished)
        {
            answers->automaticCancelled = true;
            answers->automaticGate.signal();
        }
        if (answers->onlineInProgress)
        {
            answers->onlineCancelled = true;
            answers->onlineGate.signal();
        }
    }

    bool checkOnline (int timeLimitMs) override
    {
        answers->onlineOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        answers->onlineTimeLimitMs = timeLimitMs;
        if (answers->automaticStarted && ! answers->automaticFinished)
            answers->onlineCheckSawAutomaticRunning = true;
        answers->onlineInProgress = true;
        ++answers->onlineChecks;
        answers->onlineGate.wait (-1);
        answers->onlineInProgress = false;
        return answers->onlineAnswer;
    }

    bool hasConnectionFailed() override { return answers->connectionFailed; }
    juce::String getCurrentVersion() override { return "1.4"; }
    juce::String getStoredLatestVersion() override { return answers->latestVersion; }
    juce::String getStoredReleaseNotes() override { return answers->releaseNotes; }

private:
    std::shared_ptr<UpdateAnswers> answers;
};

/** The first component below root (root included) with that component name. */
inline juce::Component* findNamed (juce::Component& root, const juce::String& name)
{
    if (root.getName() == name)
        return &root;
    for (auto* child : root.getChildren())
        if (auto* found = findNamed (*child, name))
            return found;
    return nullptr;
}

/** A press and release at a point of root (in root's coordinates), delivered to the
    component that a real click there would reach. Returns that component. */
inline juce::Component* clickAt (juce::Component& root, juce::Point<int> position, juce::ModifierKeys modifiers = {})
{
    auto* target = root.getComponentAt (position);
    if (target == nullptr)
        return nullptr;

    const auto local = target->getLocalPoint (&root, position.toFloat());
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto event = [&] (juce::ModifierKeys mods)
    {
        return juce::MouseEvent (source, local, mods, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, target,
                                 target, now, local, now, 1, false);
    };

    // Click handlers read the modifiers of the click in progress from here, as they do
    // when the window system delivers it.
    const auto previous = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    target->mouseDown (event (modifiers.withFlags (juce::ModifierKeys::leftButtonModifier)));
    juce::ModifierKeys::currentModifiers = modifiers;
    target->mouseUp (event (modifiers));
    juce::ModifierKeys::currentModifiers = previous;
    return target;
}

/** JUCE leaves X errors to the program that hosts it, and a plug-in host installs its own
    handler. Without one, Xlib ends the process at the first error, and a bare Xvfb (no
    window manager) lacks window-manager properties that JUCE sets on new windows. */
inline void tolerateXErrors()
{
    static const bool installed = []
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);
        auto* library = dlopen ("libX11.so.6", RTLD_LAZY);
        auto* setHandler =
            library != nullptr ? reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler")) : nullptr;
        if (setHandler != nullptr)
            setHandler ([] (void*, void*) { return 0; });
        return setHandler != nullptr;
    }();
    static_cast<void> (installed);
}

/** Counts the repaints a component asks for, its children's included, and the area they
    cover; the component paints as it would without it. The component owns it. */
class RepaintRequests : public juce::CachedComponentImage
{
public:
    static RepaintRequests& attachTo (juce::Component& component)
    {
        auto* requests = new RepaintRequests (component);
        component.setCachedComponentImage (requests);
        requests->clear();
        return *requests;
    }

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }

    bool invalidateAll() override
    {
        ++wholeComponent;
        area = area.getUnion (component.getLocalBounds());
        return true;
    }

    bool invalidate (const juce::Rectangle<int>& part) override
    {
        ++parts;
        area = area.getUnion (part);
        return true;
    }

    void releaseResources() override { }

    void clear()
    {
        wholeComponent = parts = 0;
        area = {};
    }

    int wholeComponent = 0;
    int parts = 0;
    juce::Rectangle<int> area;

private:
    explicit RepaintRequests (juce::Component& target) : component (target) { }

    juce::Component& component;
};

/** Whether windows can be created: a display is needed (the test script runs under Xvfb). */
inline bool hasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == '\0')
        return false;
    tolerateXErrors();
    return true;
}
} // namespace zr::tz::testing

namespace juce
{
// JUCE's own message pump (juce_events); the program is built without modal loops, so
// runDispatchLoopUntil is not there to call.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace zr::tz::testing
{
/** Delivers the messages already posted to the message thread, at most maxMessages. */
inline void dispatchPendingMessages (int maxMessages = 1000)
{
    for (int i = 0; i < maxMessages && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** Delivers messages until the main component's manual update check has shown its answer;
    false when it had not within a minute. */
template <typename MainComponent> bool waitForUpdateCheck (MainComponent& panel)
{
    constexpr juce::uint32 patienceMs = 60000;
    const auto start = juce::Time::getMillisecondCounter();
    while (panel.isCheckingForUpdates())
    {
        if (juce::Time::getMillisecondCounter() - start > patienceMs)
            return false;
        dispatchPendingMessages();
        juce::Thread::yield();
    }
    return true;
}
} // namespace zr::tz::testing
