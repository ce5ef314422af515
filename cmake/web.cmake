# The WebAssembly build (emcmake cmake ... -DKLETKA_WEB_DEPS=DIR -DKLETKA_HOST_BUILD=DIR): the
# libraries come from scripts/web-deps.sh's folder, the pictures, font and demo issues from a
# native build tree (drawn and packed by its tools), and the programs run under node.
if(NOT KLETKA_WEB_DEPS OR NOT EXISTS ${KLETKA_WEB_DEPS}/done)
    message(FATAL_ERROR "KLETKA_WEB_DEPS must name the folder scripts/web-deps.sh printed")
endif()
if(NOT KLETKA_HOST_BUILD OR NOT EXISTS ${KLETKA_HOST_BUILD}/resources/fonts)
    message(FATAL_ERROR "KLETKA_HOST_BUILD must name a built native tree (its resources/)")
endif()
set(KLETKA_WEB ON)
set(KLETKA_BENCH ${KLETKA_BENCH})

# C++ exceptions the wasm way, SIMD where the compiler finds it; a stack for the solver's
# recursion; memory that grows.
add_compile_options(-fwasm-exceptions -msimd128)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=8388608)
# Node 18 and later have a fetch of their own that the loader would use for the .wasm file.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
set(KLETKA_NODE node --no-experimental-fetch)

function(kletka_web_library name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(libs)
    foreach(lib ${ARGN})
        list(APPEND libs ${KLETKA_WEB_DEPS}/lib/lib${lib}.a)
    endforeach()
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KLETKA_WEB_DEPS}/include
                                             INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
kletka_web_library(ZLIB::ZLIB z)
kletka_web_library(SQLite::SQLite3 sqlite3)
kletka_web_library(PkgConfig::PUGIXML pugixml)
kletka_web_library(PkgConfig::SODIUM sodium)
kletka_web_library(PkgConfig::CAIRO cairo pixman-1 freetype png16 z)
set_property(TARGET PkgConfig::CAIRO APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             ${KLETKA_WEB_DEPS}/include/cairo ${KLETKA_WEB_DEPS}/include/freetype2)
# Nothing to link: no curl (the browser's fetch), no SDL (the canvas), threads unused.
add_library(PkgConfig::CURL INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
if(KLETKA_BENCH)
    kletka_web_library(benchmark::benchmark benchmark)
    kletka_web_library(benchmark::benchmark_main benchmark_main)
endif()

# GoogleTest from the source Debian installs with libgtest-dev.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gmock PRIVATE -Wno-error)

# Every program but the app runs under node (tests, benchmarks, tools) and sees the machine's
# files and its environment.
set(kletka_node_program "$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,kletka>>")
add_link_options("$<${kletka_node_program}:-sNODERAWFS=1>" "$<${kletka_node_program}:-sEXIT_RUNTIME=1>"
                 "$<${kletka_node_program}:--pre-js=${CMAKE_SOURCE_DIR}/cmake/web_node_env.js>")
