# The browser build: the same project through emscripten's toolchain file. The libraries come
# from the cache folder scripts/web/build-deps.sh fills (WEB_DEPS_PREFIX); the GL calls go to
# WebGL2 through the renderer's GLES path; nothing runs on a second thread, so the page needs
# no cross-origin isolation and plays from any static host.
set(WEB_DEPS_PREFIX "" CACHE PATH "Where scripts/web/build-deps.sh installed the libraries")
set(WEB_CONTENT_DIR "" CACHE PATH "A complete content folder (generated scenes included) to pack")
if(NOT WEB_DEPS_PREFIX)
  message(FATAL_ERROR "The browser build needs -DWEB_DEPS_PREFIX (scripts/build-web.sh sets it)")
endif()

list(APPEND CMAKE_FIND_ROOT_PATH "${WEB_DEPS_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${WEB_DEPS_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${WEB_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(IMGUI_BACKEND_DIR "${WEB_DEPS_PREFIX}/include/imgui/backends")
set(IMGUI_BACKEND_HEADERS "${IMGUI_BACKEND_DIR}")

add_compile_definitions(ENGINE_GLES)
# The coroutine names come from std::experimental there (web_compat/coroutine says why).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# What the browser's standard library lacks, ahead of its own headers.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/core/web_compat")
include_directories(SYSTEM "${WEB_DEPS_PREFIX}/include")
# Bullet is linked by its library names.
link_directories("${WEB_DEPS_PREFIX}/lib")

set(BUILD_BENCH OFF CACHE BOOL "" FORCE)
file(WRITE "${CMAKE_BINARY_DIR}/web-link.rsp"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
set(WEB_GAME_LINK_OPTIONS
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  # The frame loop stays the native one: each frame hands control back to the browser.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL's audio needs these two library functions; the names start with a dollar sign, which
  # a response file passes untouched by make and the shell.
  "@${CMAKE_BINARY_DIR}/web-link.rsp"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"callMain\"]"
  -sEXIT_RUNTIME=1
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js")
