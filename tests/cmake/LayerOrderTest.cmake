# Runs the layer check of cmake/LayerOrder.cmake on small trees written here, one per case, and
# fails when it accepts a tree it should refuse, refuses one it should accept, or does not name
# the file and the include at fault.
#   cmake -DCHECK=<LayerOrder.cmake> -DWORK=<scratch folder> -P LayerOrderTest.cmake
set(layers "low;mid;high")
set(failures)

# case(name expected FILE path text [FILE path text ...]): expected is OK or the texts the
# refusal must hold, joined by "|".
function(check_case name expected)
    set(root ${WORK}/${name})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/low ${root}/mid ${root}/high)
    set(args ${ARGN})
    while(args)
        list(POP_FRONT args keyword path text)
        get_filename_component(dir ${root}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${dir})
        file(WRITE ${root}/${path} "${text}\n")
    endwhile()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} "-DLAYERS=${layers}" -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}")
    if(expected STREQUAL "OK")
        if(NOT result EQUAL 0)
            set(failures "${failures}\n${name}: refused: ${text}" PARENT_SCOPE)
        endif()
        return()
    endif()
    if(result EQUAL 0)
        set(failures "${failures}\n${name}: accepted" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "|" ";" wanted "${expected}")
    foreach(part IN LISTS wanted)
        string(FIND "${text}" "${part}" at)
        if(at LESS 0)
            set(failures "${failures}\n${name}: no '${part}' in: ${text}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Own folder, folders below, other libraries' folders, a plain name, a commented-out include, and
# headers in a subfolder.
check_case(ordered OK
    FILE mid/A.h "#include \"low/B.h\"\n#include \"mid/C.h\"\n#include <QtCore/QString>"
    FILE high/D.cpp "#  include \"mid/A.h\"\n#include \"E.h\"\n// #include \"high/x/y.h\""
    FILE high/x/F.h "#include \"high/D.h\"\n#include \"low/B.h\""
    FILE low/B.h "#include <vector>")
check_case(upwards "low/B.cpp|#include \"mid/A.h\"|from low into mid"
    FILE low/B.cpp "#include \"low/B.h\"\n#include \"mid/A.h\"")
check_case(upwardsFromHeaderInSubfolder "mid/sub/G.h|#include <high/D.h>|from mid into high"
    FILE mid/sub/G.h "#include <high/D.h>")
check_case(unknownFolder "high/D.cpp|#include \"nowhere/X.h\"|names no layer"
    FILE high/D.cpp "#include \"nowhere/X.h\"")
check_case(folderInNoLayer "stray: a folder that is in no layer"
    FILE stray/S.h "#include \"low/B.h\"")
# Every violation is told at once.
check_case(allTold "low/B.h|low/C.h|from low into high|from low into mid"
    FILE low/B.h "#include \"high/D.h\""
    FILE low/C.h "#include \"mid/A.h\"")

if(failures)
    message(FATAL_ERROR "The layer check went wrong:${failures}")
endif()
