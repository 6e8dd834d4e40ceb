# Builds just the game binary at -O0 into BINARY, for the golden session's second optimisation
# level. Usage: cmake -DSOURCE=<checkout> -DBINARY=<folder> -P BuildGameAtO0.cmake
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O0"
            -DRANGEMERGE_TESTS=OFF -DRANGEMERGE_BENCH=OFF
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring the -O0 build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target rangemerge -j 4 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "building the game at -O0 failed")
endif()
