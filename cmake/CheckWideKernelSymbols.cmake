# Fails when an object built for AVX2 defines a weak symbol other than its own kernels
# (whose names end in "Wide"). An inline function or template instance emitted there is
# AVX2 code, and the linker may pick that copy for the portable code too, which would
# then fault on processors without AVX2; the kernels are flattened so that none is.
# Usage: cmake -DNM=<nm> -DOBJECTS=<object;...> -P CheckWideKernelSymbols.cmake
foreach(object IN LISTS OBJECTS)
    execute_process(COMMAND "${NM}" --defined-only -C "${object}"
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${object}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[0-9a-f]+ [Wui] " AND NOT line MATCHES "Wide[(<]")
            list(APPEND shared "${object}: ${line}")
        endif()
    endforeach()
endforeach()
if(shared)
    list(JOIN shared "\n" report)
    message(FATAL_ERROR "AVX2 objects define shared inline code:\n${report}")
endif()
message(STATUS "No shared inline code in ${OBJECTS}")
