# The app in the page (web/): kletka.js, kletka.wasm and kletka.data (the fonts, pictures and
# demo issues at /resources). The page mounts the data directory from the browser's storage
# before main() runs and passes the arguments.
set(kletka_web_data ${CMAKE_BINARY_DIR}/web-data)
target_link_options(kletka PRIVATE
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString,stringToUTF8,lengthBytesUTF8
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web -sEXIT_RUNTIME=0
    --preload-file ${kletka_web_data}@/resources)
set_target_properties(kletka PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web)
# Only what the app reads: the fonts, the pictures and the demo issues.
add_custom_target(kletka_web_data
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${kletka_web_data}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kletka_web_data}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${KLETKA_RESOURCES}/fonts ${kletka_web_data}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${KLETKA_RESOURCES}/demo-issues ${kletka_web_data}/demo-issues
    COMMAND sh -c "cp ${KLETKA_RESOURCES}/*.png ${kletka_web_data}/"
    DEPENDS kletka_resources
    COMMENT "Gathering the web app's data")
add_dependencies(kletka kletka_web_data)
