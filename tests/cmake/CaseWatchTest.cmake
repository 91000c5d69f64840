# Runs the probe's cases as CTest runs a test's cases, each in a process of its own with its time
# limit and the run's folder of hangs, and fails when a case that hangs is not stopped on its
# limit and its test marked, when a case of a marked test is not stopped on the share, or when a
# case within its time, or one started by hand, is stopped.
#   cmake -DPROBE=<probe executable> -DWORK=<scratch folder> -P CaseWatchTest.cmake
file(REMOVE_RECURSE ${WORK})
get_filename_component(test ${PROBE} NAME)
set(marker ${WORK}/${test})
set(failures)

# run(name case expected [watch limit]): expected is OK, or the text a stopped case says; a case
# may take up to 15 s, the probe's cases at most 7 s.
function(run name case expected)
    set(watch)
    if(ARGN)
        set(watch --quillon-limit=${ARGN} --quillon-hangs=${WORK})
    endif()
    string(TIMESTAMP start "%s")
    execute_process(COMMAND ${PROBE} --gtest_filter=${case} ${watch} TIMEOUT 15
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(TIMESTAMP end "%s")
    math(EXPR took "${end} - ${start}")
    if(expected STREQUAL "OK")
        if(NOT result EQUAL 0)
            set(failures "${failures}\n${name}: ended with ${result} after ${took} s:\n${out}${err}"
                PARENT_SCOPE)
        endif()
    elseif(result EQUAL 0 OR NOT result MATCHES "^[0-9]+$")
        set(failures "${failures}\n${name}: not stopped (${result} after ${took} s)" PARENT_SCOPE)
    else()
        string(FIND "${err}" "${expected}" at)
        if(at EQUAL -1)
            set(failures "${failures}\n${name}: stopped without '${expected}':\n${err}" PARENT_SCOPE)
        endif()
    endif()
endfunction()

run(quick_case Probe.Ends OK 30)
run(case_within_its_limit Probe.TakesSevenSeconds OK 30)
if(EXISTS ${marker})
    list(APPEND failures "a case within its time marked its test")
endif()
run(hanging_case Probe.Hangs "Probe.Hangs still runs after 2 s, its time limit: stopped" 2)
if(NOT EXISTS ${marker})
    list(APPEND failures "a case stopped on its limit did not mark its test")
endif()
run(case_after_a_hang Probe.TakesSevenSeconds
    "Probe.TakesSevenSeconds still runs after 5 s, its share of a test that hung" 30)
run(quick_case_after_a_hang Probe.Ends OK 30)
run(case_started_by_hand Probe.TakesSevenSeconds OK)

if(failures)
    message(FATAL_ERROR "case watch:${failures}")
endif()
