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

set(lastKind "    KIND(Unknown, 17)\n")
set(lastRow "detail::like(TokenKind::Unknown, TokenKind::Identifier),")
edit("${kinds}" "${lastKind}" "${lastKind}" kindsAsTheyAre)
edit("${kinds}" "${lastKind}" "    KIND(Unknown, 17) \\\n    KIND(Extra, 18)\n" kindsWithExtra)
edit("${kinds}" "${lastKind}" "    KIND(Unknown, 17) \\\n    KIND(Extra, 19)\n" kindsSkipping)
edit("${table}" "${lastRow}" "${lastRow} detail::unpainted(TokenKind::Extra)," tableWithExtra)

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
