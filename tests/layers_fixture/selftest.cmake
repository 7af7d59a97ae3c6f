# check_layers.cmake on two small trees: good/ passes and counts its 10 includes of our folders; bad/
# fails and names exactly its 3 breaks (a wrong arrow, a wrong arrow spelled with <>, an unlisted
# folder), so a check that passes everything or fails for another reason does not pass here.
#   cmake -P tests/layers_fixture/selftest.cmake
cmake_minimum_required(VERSION 3.25)
set(check ${CMAKE_CURRENT_LIST_DIR}/../check_layers.cmake)
function(run_check tree)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/${tree}/src -P ${check}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(result ${result} PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
endfunction()

run_check(good)
if(NOT result EQUAL 0 OR NOT out MATCHES "Layers: 10 includes of our folders checked")
    message(FATAL_ERROR "the good tree should pass with 10 includes (exit ${result}):\n${out}")
endif()

run_check(bad)
foreach(expected
        "3 breaks of the layers"
        "src/extra/: a folder with no entry in the layers table"
        "src/render/draw.cpp:3: render -> ui (ui/window.h)"
        "src/ui/window.h:2: ui -> cli (cli/run.h)")
    string(FIND "${out}" "${expected}" at)
    if(result EQUAL 0 OR at EQUAL -1)
        message(FATAL_ERROR "the bad tree should fail naming '${expected}' (exit ${result}):\n${out}")
    endif()
endforeach()
message("Layers self-test: the good tree passes, the bad tree fails with its 3 breaks")
