# Compiles the token kinds' list and table, copied here, as they stand and with one kind more,
# and fails when a kind added without its row in the table, or numbered out of order, compiles,
# or when the list and table as they are, or a kind added with its row, do not.
#   cmake -DCXX=<compiler> -DSRC=<src folder> "-DINCLUDES=<Qt include folders, joined by |>"
#         -DWORK=<scratch folder> -P TokenKindRowTest.cmake
file(READ ${SRC}/language/TokenKinds.h kinds)
file(READ ${SRC}/language/TokenKindTable.h table)
set(failures)

# edit(text from to out): out := text with from replaced by to; from must be there.
function(edit text from to out)
    string(FIND "${text}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "not found in the copied header: ${from}")
    endif()
    string(REPLACE "${from}" "${to}" edited "${text}")
    set(${out} "${edited}" PARENT_SCOPE)
endfunction()

# The list's last kind: the one line of the list that no backslash continues.
string(REGEX MATCH "#define QUILLON_TOKEN_KINDS\\(KIND\\)[^\n]*\n([^\n]*\\\\\n)*([^\n]*)\n"
       _ "${kinds}")
set(lastKind "${CMAKE_MATCH_2}")
if(NOT lastKind MATCHES "KIND\\([A-Za-z0-9_]+, *([0-9]+)\\)")
    message(FATAL_ERROR "no last kind in the list of the copied header:\n${kinds}")
endif()
math(EXPR next "${CMAKE_MATCH_1} + 1")
math(EXPR skipped "${CMAKE_MATCH_1} + 2")
# The table's end; the trial row follows the last row, with a comma between them when the last
# row has none.
string(FIND "${table}" "TokenKindTable = {{" tableStart)
if(tableStart EQUAL -1)
    message(FATAL_ERROR "no token kind table in the copied header")
endif()
string(SUBSTRING "${table}" ${tableStart} -1 tableText)
string(FIND "${tableText}" "}};" tableEnd)
if(tableEnd EQUAL -1)
    message(FATAL_ERROR "no end of the token kind table in the copied header")
endif()
string(SUBSTRING "${tableText}" 0 ${tableEnd} rows)
string(REGEX REPLACE "//[^\n]*" "" rows "${rows}")
string(STRIP "${rows}" rows)
set(trialRow "detail::unpainted(TokenKind::TrialKind),\n")
if(NOT rows MATCHES ",$")
    set(trialRow ", ${trialRow}")
endif()
math(EXPR tableEnd "${tableStart} + ${tableEnd}")
string(SUBSTRING "${table}" 0 ${tableEnd} tableHead)
string(SUBSTRING "${table}" ${tableEnd} -1 tableTail)
set(tableWithExtra "${tableHead}${trialRow}${tableTail}")

set(kindsAsTheyAre "${kinds}")
edit("${kinds}" "${lastKind}\n" "${lastKind} \\\n    KIND(TrialKind, ${next})\n" kindsWithExtra)
edit("${kinds}" "${lastKind}\n" "${lastKind} \\\n    KIND(TrialKind, ${skipped})\n" kindsSkipping)

set(flags -std=c++20 -fPIC -fsyntax-only)
string(REPLACE "|" ";" includes "${INCLUDES}")
foreach(dir IN LISTS includes)
    list(APPEND flags -I${dir})
endforeach()

# check_case(name expected kinds table): expected is OK or a text the compiler's refusal holds.
function(check_case name expected kindsText tableText)
    set(root ${WORK}/${name})
    file(REMOVE_RECURSE ${root})
    file(WRITE ${root}/language/TokenKinds.h "${kindsText}")
    file(WRITE ${root}/language/TokenKindTable.h "${tableText}")
    file(WRITE ${root}/use.cpp "#include \"language/TokenKindTable.h\"\nint main() { return 0; }\n")
    execute_process(COMMAND ${CXX} ${flags} -I${root} -I${SRC} ${root}/use.cpp
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expected STREQUAL "OK")
        if(NOT result EQUAL 0)
            set(failures "${failures}\n${name}: does not compile: ${out}${err}" PARENT_SCOPE)
        endif()
    elseif(result EQUAL 0)
        set(failures "${failures}\n${name}: compiles" PARENT_SCOPE)
    else()
        string(FIND "${out}${err}" "${expected}" at)
        if(at EQUAL -1)
            set(failures "${failures}\n${name}: refused without '${expected}': ${out}${err}"
                PARENT_SCOPE)
        endif()
    endif()
endfunction()

check_case(as_they_are OK "${kindsAsTheyAre}" "${table}")
check_case(kind_with_its_row OK "${kindsWithExtra}" "${tableWithExtra}")
check_case(kind_without_a_row "one row per token kind" "${kindsWithExtra}" "${table}")
check_case(kind_numbered_out_of_order "numbered 0, 1, 2" "${kindsSkipping}" "${tableWithExtra}")

if(failures)
    message(FATAL_ERROR "token kind checks:${failures}")
endif()
