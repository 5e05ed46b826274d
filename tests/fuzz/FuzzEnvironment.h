#pragma once

#include <juce_events/juce_events.h>

/** What every fuzz target over the plug-in's shared code needs: JUCE's message machinery,
    started once on the fuzzing thread, and every folder the plug-in reads or writes
    pointed at a temporary folder that is removed when the run ends normally.

    The environment lives until the process ends and is never destroyed: libFuzzer ends a
    run with exit(), when JUCE's own statics may already be gone, so shutting JUCE down
    then (or destroying a processor) would touch freed memory. */
class FuzzEnvironment
{
public:
    /** The one environment of the run, set up on first use. */
    static FuzzEnvironment& get();

    /** A folder below the temporary root, created on first use. */
    juce::File folder (const juce::String& name) const;

    FuzzEnvironment (const FuzzEnvironment&) = delete;
    FuzzEnvironment& operator= (const FuzzEnvironment&) = delete;

private:
    FuzzEnvironment();
    ~FuzzEnvironment() = delete;

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File root;
};

/** Reports a broken invariant and stops the run, so that libFuzzer keeps the input. */
[[noreturn]] void failInvariant (const char* what);
