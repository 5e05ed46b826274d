# JUCE's VST 2.4 wrapper and host include pluginterfaces/vst2.x/aeffect(x).h.
# Debian's free fst headers provide that interface; these shims put them where
# JUCE looks. FST2VST makes fst declare the names JUCE's host side expects, and
# the host allocates speaker arrangements with room for eight speakers, which
# fst's open array does not declare.
set(VARNOTH_VST2_SDK ${CMAKE_BINARY_DIR}/vst2sdk)
file(MAKE_DIRECTORY ${VARNOTH_VST2_SDK}/pluginterfaces/vst2.x)
file(WRITE ${VARNOTH_VST2_SDK}/pluginterfaces/vst2.x/aeffect.h
"#pragma once\n#ifndef FST2VST\n#define FST2VST 1\n#endif\n#include <pluginterfaces/fst/fst.h>\n")
file(WRITE ${VARNOTH_VST2_SDK}/pluginterfaces/vst2.x/aeffectx.h
"#pragma once\n#include \"aeffect.h\"\n")
juce_set_vst2_sdk_path(${VARNOTH_VST2_SDK})
