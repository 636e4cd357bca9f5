# The game, the tests and the benchmarks read their content from one folder in the build tree:
# everything of the source's content/ linked in, and beside the hand-written scenes the ones
# the level generator writes from their descriptions. Generated scenes are never committed.
set(GAME_SOURCE_CONTENT_DIR "${CMAKE_SOURCE_DIR}/content")
set(GAME_CONTENT_DIR "${CMAKE_BINARY_DIR}/content")

# Runs on every build, after the generated scenes: cheap, and it follows files added to or
# removed from the source's content/ without a new configure.
add_custom_target(game_content ALL
  COMMAND "${CMAKE_COMMAND}"
    "-DSOURCE=${GAME_SOURCE_CONTENT_DIR}"
    "-DDEST=${GAME_CONTENT_DIR}"
    "-DGENERATED=$<JOIN:$<TARGET_PROPERTY:game_content,GENERATED_SCENES>,|>"
    -P "${CMAKE_SOURCE_DIR}/cmake/link_content.cmake"
  COMMENT "Assembling the content folder"
  VERBATIM)

# add_generated_scene(NAME READS GLOB...): the build writes scenes/NAME.json of the content
# folder with the level generator, again whenever the generator or a file it reads changes.
# READS are globs under content/ of every file the generator reads for this scene; a scene made
# from the generator's code alone reads none.
function(add_generated_scene name)
  cmake_parse_arguments(ARG "" "" "READS" ${ARGN})
  set(inputs "")
  if(ARG_READS)
    list(TRANSFORM ARG_READS PREPEND "${GAME_SOURCE_CONTENT_DIR}/")
    file(GLOB inputs CONFIGURE_DEPENDS ${ARG_READS})
  endif()
  string(MAKE_C_IDENTIFIER "scene_${name}" target)
  # A file removed is a change too, which no remaining input shows: this list is rewritten, and
  # so made newer than the scene, only when the set of files changes.
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${target}_reads.txt")
  list(JOIN inputs "\n" text)
  file(CONFIGURE OUTPUT "${listed}" CONTENT "${text}\n")
  set(out "${GAME_CONTENT_DIR}/scenes/${name}.json")
  add_custom_command(OUTPUT "${out}"
    COMMAND levelgen --content "${GAME_SOURCE_CONTENT_DIR}" --scene "${name}" --out "${out}"
    DEPENDS levelgen ${inputs} "${listed}"
    COMMENT "Generating the scene ${name}"
    VERBATIM)
  add_custom_target(${target} DEPENDS "${out}")
  add_dependencies(game_content ${target})
  set_property(TARGET game_content APPEND PROPERTY GENERATED_SCENES "${name}.json")
endfunction()

# `target` reads the content folder, whose path it is compiled with as `macro`: it is built
# after the folder is complete, so running it straight after building it finds every scene.
function(target_reads_content target macro)
  add_dependencies(${target} game_content)
  target_compile_definitions(${target} PRIVATE ${macro}="${GAME_CONTENT_DIR}")
endfunction()
