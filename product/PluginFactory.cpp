/*
 * Plugin entry point; each call returns a new processor that the caller owns.
 */
#include "VarnothProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new zr::tz::varnoth::v1::VarnothProcessor();
}
