# Each folder of src/ is a layer, and the layers are ordered (src/CMakeLists.txt lists them from the
# bottom up). A file may include from its own folder and from the folders before it, never from
# one after it: the foundation and the editor control stay below the windows that use them.
#
# quillon_check_layers(root layers) reads every source and header under root/<layer>/ and fails
# with each file and include that names a later folder, or a folder that is no layer. A folder of
# root that is not in the list fails too, since nothing would check it.
#
# Also a script, for testing the rule on a tree of its own:
#   cmake -DROOT=<folder> "-DLAYERS=base;widgets;..." -P LayerOrder.cmake
cmake_policy(VERSION 3.25) # a script starts with none set

function(quillon_check_layers root layers)
    set(violations)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY ${root}/${entry} AND NOT entry IN_LIST layers)
            list(APPEND violations "${root}/${entry}: a folder that is in no layer")
        endif()
    endforeach()

    foreach(folder IN LISTS layers)
        list(FIND layers ${folder} own)
        if(CMAKE_SCRIPT_MODE_FILE)
            file(GLOB_RECURSE files ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
        else()
            # A new file is checked at the next build; so is a changed include.
            file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
        endif()
        foreach(f IN LISTS files)
            file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\"<>/]+/")
            foreach(line IN LISTS lines)
                string(REGEX MATCH "include[ \t]*([\"<])([^\"<>/]+)/" _ "${line}")
                set(quote "${CMAKE_MATCH_1}")
                set(other "${CMAKE_MATCH_2}")
                list(FIND layers "${other}" at)
                if(at GREATER own)
                    list(APPEND violations
                         "${f}: '${line}' reaches up from ${folder} into ${other}")
                elseif(at LESS 0 AND quote STREQUAL "\"")
                    # <QtCore/QString> and the like name other libraries; a quoted one is ours.
                    list(APPEND violations "${f}: '${line}' names no layer")
                endif()
            endforeach()
        endforeach()
    endforeach()

    if(violations)
        list(JOIN layers " < " order)
        list(JOIN violations "\n  " text)
        message(FATAL_ERROR
            "A folder of ${root} may include only itself and the folders before it "
            "(${order}):\n  ${text}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    quillon_check_layers("${ROOT}" "${LAYERS}")
endif()
