# All third-party packages come from Debian; scripts/install-deps.sh installs them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

if(NOT VARNOTH_ENGINE_ONLY)
    find_package(JUCE CONFIG REQUIRED)
    include(${CMAKE_CURRENT_LIST_DIR}/Vst2Sdk.cmake)
endif()
