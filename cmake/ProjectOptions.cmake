# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Options every target of the project takes: its warnings, as errors when
# QUINDLE_WERROR is on (scripts/test and CI turn it on; a packager's newer compiler
# may warn where ours does not), and the sanitizers when QUINDLE_SANITIZE is on.
# Applied per target, so third-party code is untouched.
option(QUINDLE_WERROR "Treat the project's compiler warnings as errors" OFF)
option(QUINDLE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

function(quindle_target_options target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
    if(QUINDLE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(QUINDLE_SANITIZE)
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# Qt targets additionally refuse implicit conversions from 8-bit strings and
# connections without a context object.
function(quindle_qt_target_options target)
    quindle_target_options(${target})
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)
endfunction()
