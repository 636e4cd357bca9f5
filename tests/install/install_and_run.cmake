# HOW=install: `cmake --install` into WORK/root/usr. HOW=package: `cpack -G DEB`, then the
# package's files unpacked with dpkg-deb into WORK/root. Either way the game is started from
# there headless for three seconds on a fresh data folder, and must be reading the content
# under that root.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/root")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${rc}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

if(HOW STREQUAL "install")
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK}/root/usr")
else()
  run("${CMAKE_CPACK_COMMAND}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}/deb")
  file(GLOB debs "${WORK}/deb/*.deb")
  list(LENGTH debs count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${WORK}/deb, found: ${debs}")
  endif()
  run(dpkg-deb --field "${debs}" Package Version Depends)
  message(STATUS "package fields:\n${last_output}")
  foreach(needed "Package: stunt-drive" "Version: ${VERSION}" "libsdl2" "libgl1")
    string(FIND "${last_output}" "${needed}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the package's fields lack \"${needed}\":\n${last_output}")
    endif()
  endforeach()
  file(SIZE "${debs}" size)
  message(STATUS "package ${debs}: ${size} bytes")
  run(dpkg-deb -x "${debs}" "${WORK}/root")
endif()

set(usr "${WORK}/root/usr")
foreach(f bin/stunt-drive
          share/stunt-drive/content/scenes/build_list.json
          share/stunt-drive/content/scenes/GamePlay.json
          "share/stunt-drive/content/scenes/Main Menu.json"
          share/stunt-drive/content/fonts/DejaVuSans.ttf
          share/applications/${APP_ID}.desktop
          share/icons/hicolor/256x256/apps/stunt-drive.png
          share/metainfo/${APP_ID}.metainfo.xml)
  if(NOT EXISTS "${usr}/${f}" OR IS_SYMLINK "${usr}/${f}")
    message(FATAL_ERROR "not installed as a file: ${usr}/${f}")
  endif()
endforeach()
file(READ "${usr}/share/icons/hicolor/256x256/apps/stunt-drive.png" magic LIMIT 8 HEX)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the icon is no PNG (${magic})")
endif()

# What software centres and menus read must pass their own validators (offline: no screenshot
# or address is fetched). Warnings fail appstreamcli too; only its pedantic notes pass.
find_program(desktop_file_validate desktop-file-validate REQUIRED)
find_program(appstreamcli appstreamcli REQUIRED)
run("${desktop_file_validate}" "${usr}/share/applications/${APP_ID}.desktop")
run("${appstreamcli}" validate --no-net "${usr}/share/metainfo/${APP_ID}.metainfo.xml")

run("${usr}/bin/stunt-drive" --version)
if(NOT last_output STREQUAL "stunt-drive ${VERSION}\n")
  message(FATAL_ERROR "--version said: ${last_output}")
endif()

# No content folder from the environment: the game must find its own.
set(ENV{STUNT_DRIVE_CONTENT_DIR} "")
run("${usr}/bin/stunt-drive" --headless --seconds 3 --returning-player --strict
    --data-dir "${WORK}/data")
# The content it ran on is the installed one: spoilt there, the next start stops naming it.
file(REAL_PATH "${usr}/share/stunt-drive/content" content)
file(WRITE "${content}/deployment.json" "{}")
execute_process(COMMAND "${usr}/bin/stunt-drive" --headless --seconds 1 --returning-player
                        --data-dir "${WORK}/data"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "${content}/deployment.json" at)
if(NOT rc EQUAL 2 OR at LESS 0)
  message(FATAL_ERROR "with its installed content spoilt the game did not stop naming it "
                      "(exit ${rc}):\n${err}")
endif()
