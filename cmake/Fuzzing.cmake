# Coverage-guided fuzzing of every outside input with libFuzzer. It needs clang, so it
# lives in a build directory of its own (scripts/fuzz.sh); there every target, JUCE's
# modules included, carries the fuzzer's coverage hooks and AddressSanitizer and
# UndefinedBehaviorSanitizer, and only the fuzz targets and what they link are built.
option(VARNOTH_FUZZ "Add the libFuzzer targets (clang only; the whole build gets the sanitizers)" OFF)
if(VARNOTH_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VARNOTH_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
