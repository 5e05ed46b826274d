# Our own targets compile with a strict warning set; JUCE's module sources are
# compiled inside the plug-in target, so the set goes on our sources only.
set(VARNOTH_WARNING_OPTIONS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wnull-dereference)
add_library(varnoth_warnings INTERFACE)
target_compile_options(varnoth_warnings INTERFACE ${VARNOTH_WARNING_OPTIONS})
