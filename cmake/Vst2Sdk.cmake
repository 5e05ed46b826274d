# JUCE's VST 2.4 wrapper and host include pluginterfaces/vst2.x/aeffect(x).h.
# Debian's free fst headers provide that interface; these shims put them where
# JUCE looks. FST2VST makes fst declare the names JUCE's host side expects, and
# the host allocates speaker arrangements with room for eight speakers, which
# fst's open array does not declare. fst marks its undocumented names with #warning and
# deprecation attributes; targets that include it build with -Wno-cpp.
set(VARNOTH_VST2_SDK ${CMAKE_BINARY_DIR}/vst2sdk)
file(MAKE_DIRECTORY ${VARNOTH_VST2_SDK}/pluginterfaces/vst2.x)
file(WRITE ${VARNOTH_VST2_SDK}/pluginterfaces/vst2.x/aeffect.h
"#pragma once\n#ifndef FST2VST\n#define FST2VST 1\n#endif\n#define FST_DONT_DEPRECATE_UNKNOWN 1\n"
"#include <pluginterfaces/fst/fst.h>\n")
file(WRITE ${VARNOTH_VST2_SDK}/pluginterfaces/vst2.x/aeffectx.h
"#pragma once\n#include \"aeffect.h\"\n")
juce_set_vst2_sdk_path(${VARNOTH_VST2_SDK})

# JUCE's VST 2.4 host side (used by the host-level test) sizes speaker arrangements as if
# the struct held eight speakers; fst declares an open array, so the host's copy of the
# header gives it the eight entries it expects.
set(VARNOTH_VST2_HOST_SDK ${CMAKE_BINARY_DIR}/vst2host)
file(MAKE_DIRECTORY ${VARNOTH_VST2_HOST_SDK}/pluginterfaces/vst2.x)
file(WRITE ${VARNOTH_VST2_HOST_SDK}/pluginterfaces/vst2.x/aeffect.h
"#pragma once\n#ifndef FST2VST\n#define FST2VST 1\n#endif\n#define FST_DONT_DEPRECATE_UNKNOWN 1\n"
"#include <pluginterfaces/fst/fst.h>\n"
"struct VstSpeakerArrangementOfEight { int type; int numChannels; VstSpeakerProperties speakers[8]; };\n"
"#define VstSpeakerArrangement VstSpeakerArrangementOfEight\n")
file(WRITE ${VARNOTH_VST2_HOST_SDK}/pluginterfaces/vst2.x/aeffectx.h
"#pragma once\n#include \"aeffect.h\"\n")
