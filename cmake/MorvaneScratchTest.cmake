# A smoke run of a tool's own binary as a test, inside a scratch folder of its own that is removed
# afterwards (tests/support/in-scratch-folder.sh): the tool writes its output there by a plain
# file name, never to a fixed path that another run could be writing at the same time.
function(morvane_add_scratch_test name)
    add_test(NAME ${name}
        COMMAND bash "${PROJECT_SOURCE_DIR}/tests/support/in-scratch-folder.sh" ${name} ${ARGN})
    set_tests_properties(${name} PROPERTIES LABELS tools)
endfunction()
