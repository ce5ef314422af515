# Run at build time: writes the project's version and the git revision of the source tree into
# a header, which is touched only when one of them changed. Outside a checkout (or without git)
# the revision is empty.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUT=.../version_values.h -P version_values.cmake
execute_process(
    COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=10 --exclude=*
    OUTPUT_VARIABLE revision
    RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
if(failed OR NOT revision MATCHES "^[0-9a-f]+(-dirty)?$")
    set(revision "")
endif()
file(WRITE "${OUT}.new"
     "#pragma once\n"
     "// Written at build time from the project's version and the checkout's revision.\n"
     "#define KLETKA_VERSION \"${VERSION}\"\n"
     "#define KLETKA_REVISION \"${revision}\"\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
