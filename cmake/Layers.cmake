# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The folders are the program's layers, from the ground up: base (helpers with no
# dependency), platform (the interfaces core works through), core (the rules),
# adapters (the interfaces over real libraries), help, the two front ends (headless,
# ui) and app (the program's entry). Each library shows its users only its own
# headers, through an include root of its own that holds nothing but links to its
# folders; a header of a layer a target does not link is then not found at all.
#
# quindle_expose_headers(target folder...): folder is a path from the project's root
# ("core", "adapters/curl"); its headers are included as "folder/name.h".
function(quindle_expose_headers target)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
    foreach(folder IN LISTS ARGN)
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
