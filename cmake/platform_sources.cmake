# Sources that exist for one target only: the curl client and the SDL window natively, the fetch
# client and the canvas backend in the browser.
function(kletka_target_sources_for_platform target)
    get_target_property(sources ${target} SOURCES)
    if(KLETKA_WEB)
        list(FILTER sources EXCLUDE REGEX "/(http_client|sdl_window|display_connection)\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "/(http_client_fetch|web_[a-z_]+)\\.cpp$")
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${sources})
endfunction()

