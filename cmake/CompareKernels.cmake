# Records the engine's reference cases on the portable kernels and checks the kernels the
# processor chooses against that recording: the same output on every run and no sample
# more than 1e-7 away (engine_reference compare). The recording is removed afterwards.
# Usage: cmake -DREFERENCE=<engine_reference> -DFOLDER=<scratch folder> -P CompareKernels.cmake
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env VARNOTH_KERNELS=portable "${REFERENCE}" record "${FOLDER}"
                OUTPUT_QUIET RESULT_VARIABLE recorded)
if(NOT recorded EQUAL 0)
    file(REMOVE_RECURSE "${FOLDER}")
    message(FATAL_ERROR "recording on the portable kernels failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=VARNOTH_KERNELS "${REFERENCE}" compare "${FOLDER}"
                OUTPUT_VARIABLE report RESULT_VARIABLE compared)
file(REMOVE_RECURSE "${FOLDER}")
string(REGEX MATCH "[^\n]*cases[^\n]*" summary "${report}")
if(NOT compared EQUAL 0)
    message(FATAL_ERROR "the chosen kernels differ from the portable ones:\n${report}")
endif()
message(STATUS "${summary}")
