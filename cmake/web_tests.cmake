# The unit test programs under node: one CTest test per program with the cases node cannot run
# left out, and one skipped test per left-out file or case that tells why
# (tests/web/node-skips.txt).
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::TEST_SDL2 INTERFACE IMPORTED GLOBAL)

file(STRINGS ${CMAKE_SOURCE_DIR}/tests/web/node-skips.txt kletka_web_skip_lines REGEX "^[^#].*\\|")
set(KLETKA_WEB_SKIPPED_FILES "")
set(KLETKA_WEB_SKIPPED_CASES "")
set(index 0)
foreach(line ${kletka_web_skip_lines})
    string(REGEX REPLACE "^ *([^|]*[^| ]) *\\|.*$" "\\1" what "${line}")
    string(REGEX REPLACE "^[^|]*\\| *" "" why "${line}")
    math(EXPR index "${index} + 1")
    add_test(NAME web.skipped.${index}
             COMMAND sh -c "echo \"skipped $1: $2\"; exit 77" sh "${what}" "${why}")
    set_tests_properties(web.skipped.${index} PROPERTIES SKIP_RETURN_CODE 77)
    if(what MATCHES "\\.cpp$")
        list(APPEND KLETKA_WEB_SKIPPED_FILES ${what})
    else()
        list(APPEND KLETKA_WEB_SKIPPED_CASES ${what})
    endif()
endforeach()

function(kletka_web_test_sources name var)
    set(kept)
    foreach(src ${${var}})
        file(RELATIVE_PATH rel ${KLETKA_TESTS_DIR} ${src})
        if(NOT rel IN_LIST KLETKA_WEB_SKIPPED_FILES)
            list(APPEND kept ${src})
        endif()
    endforeach()
    set(${var} ${kept} PARENT_SCOPE)
endfunction()

function(kletka_web_test name home tmp)
    set(filter "")
    if(KLETKA_WEB_SKIPPED_CASES)
        list(JOIN KLETKA_WEB_SKIPPED_CASES ":" cases)
        set(filter "--gtest_filter=-${cases}")
    endif()
    add_test(NAME web.${name}
             COMMAND env XDG_DATA_HOME=${home} HOME=${home} TMPDIR=${tmp} TEST_TMPDIR=${tmp}/
                     ${KLETKA_NODE} $<TARGET_FILE:test_${name}> ${filter})
    set_tests_properties(web.${name} PROPERTIES TIMEOUT 900)
endfunction()

# The web app end to end in headless Chromium against the demo site (tests/web/e2e.sh).
add_test(NAME web.e2e_chromium
         COMMAND ${CMAKE_SOURCE_DIR}/tests/web/e2e.sh ${KLETKA_HOST_BUILD} ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/web-e2e)
set_tests_properties(web.e2e_chromium PROPERTIES TIMEOUT 600)
