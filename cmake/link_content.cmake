# cmake -DSOURCE=DIR -DDEST=DIR -DGENERATED=A.json|B.json -P link_content.cmake
# Makes DEST a content folder: a link to every entry of SOURCE but scenes/, which is a folder of
# its own holding a link to every hand-written scene beside the generated ones. Links that no
# longer match an entry of SOURCE go, and so do generated scenes no longer generated.
cmake_minimum_required(VERSION 3.22)

string(REPLACE "|" ";" generated "${GENERATED}")

function(link_entries from to skip)
  file(MAKE_DIRECTORY "${to}")
  file(GLOB wanted LIST_DIRECTORIES true RELATIVE "${from}" "${from}/*")
  file(GLOB present LIST_DIRECTORIES true RELATIVE "${to}" "${to}/*")
  if(skip)
    list(REMOVE_ITEM wanted ${skip})
  endif()
  foreach(entry IN LISTS present)
    if(IS_SYMLINK "${to}/${entry}" AND NOT entry IN_LIST wanted)
      file(REMOVE "${to}/${entry}")
    endif()
  endforeach()
  foreach(entry IN LISTS wanted)
    set(link "${to}/${entry}")
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" target)
      if(target STREQUAL "${from}/${entry}")
        continue()
      endif()
      file(REMOVE "${link}")
    elseif(EXISTS "${link}")
      message(FATAL_ERROR "${link} is in the way of a link to ${from}/${entry}")
    endif()
    file(CREATE_LINK "${from}/${entry}" "${link}" SYMBOLIC)
  endforeach()
endfunction()

link_entries("${SOURCE}" "${DEST}" "scenes")

# A generated scene left in the source tree (written there by hand, or from before scenes were
# built) must not hide the one the build writes.
set(stale "")
foreach(name IN LISTS generated)
  if(EXISTS "${SOURCE}/scenes/${name}")
    list(APPEND stale "${name}")
  endif()
endforeach()
if(stale)
  message(WARNING "${SOURCE}/scenes holds ${stale}, which the build generates; the build's own "
                  "is used (delete the one in the source tree)")
endif()
file(GLOB scenes RELATIVE "${DEST}/scenes" "${DEST}/scenes/*")
foreach(entry IN LISTS scenes)
  if(NOT IS_SYMLINK "${DEST}/scenes/${entry}" AND NOT entry IN_LIST generated)
    file(REMOVE "${DEST}/scenes/${entry}")
  endif()
endforeach()
link_entries("${SOURCE}/scenes" "${DEST}/scenes" "${generated}")
