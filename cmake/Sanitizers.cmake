# CI builds the engine and its tests a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer; the switch applies to every target of that build.
option(VARNOTH_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VARNOTH_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# CI also builds the state's threading stress test with ThreadSanitizer. JUCE's modules
# compile inside the shared code, so they are instrumented too and report no false races.
option(VARNOTH_TSAN "Build with ThreadSanitizer" OFF)
if(VARNOTH_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
