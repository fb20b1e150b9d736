# The layers hold at build time: a layer that includes a higher one (or SDL, which only the
# engine sees) does not compile, while including a lower one does. Each case is a one-line
# source built against the layer's library; the case passes when the compiler says what the
# table expects.
set(LAYER_CASES
  # layer    include                          builds
  "engine    common/GlobalDefine.h            no"
  "common    progress/PlayerPrefsKeys.h       no"
  "board     shooter/BubbleShooter.h          no"
  "shooter   ui/UIManager.h                   no"
  "session   ui/UIManager.h                   no"
  "board     <SDL.h>                          no"
  "ui        session/GameManager.h            yes"
  "board     data/LevelFile.h                 yes")
foreach(entry ${LAYER_CASES})
  string(REGEX REPLACE " +" ";" fields "${entry}")
  list(GET fields 0 layer)
  list(GET fields 1 header)
  list(GET fields 2 builds)
  string(REGEX REPLACE "[<>]" "" file "${header}")
  string(MAKE_C_IDENTIFIER "${layer}_includes_${file}" id)
  if(header MATCHES "^<")
    set(line "#include ${header}")
  else()
    set(line "#include \"${header}\"")
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/layer-cases/${id}.cpp CONTENT "${line}\n")
  add_library(layer-case-${id} OBJECT EXCLUDE_FROM_ALL
    ${CMAKE_CURRENT_BINARY_DIR}/layer-cases/${id}.cpp)
  target_link_libraries(layer-case-${id} PRIVATE plinkwhirl-${layer})
  add_test(NAME Layers.${id}
    COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target layer-case-${id})
  if(builds STREQUAL "no")
    # gcc says "X: No such file or directory", clang "'X' file not found".
    set_tests_properties(Layers.${id} PROPERTIES
      PASS_REGULAR_EXPRESSION "${file}: No such file;'${file}' file not found")
  endif()
  # One build at a time in the build folder.
  set_tests_properties(Layers.${id} PROPERTIES RESOURCE_LOCK build-folder)
endforeach()

# A path that climbs out of its folder ("../ui/…") would pass by the include roots.
add_test(NAME Layers.no_include_climbs_out_of_its_folder
  COMMAND grep -rnE "#[[:space:]]*include[[:space:]]*\"[^\"]*\\.\\./" ${PROJECT_SOURCE_DIR}/src)
set_tests_properties(Layers.no_include_climbs_out_of_its_folder PROPERTIES WILL_FAIL TRUE)
