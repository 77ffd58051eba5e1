# kv_add_qtest(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, registered with CTest, run on the offscreen platform
# with a HOME of its own, so that no test touches the user's settings or files.
function(kv_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
  add_test(NAME ${name} COMMAND ${name})
  kv_isolate_test(${name})
endfunction()

# Gives an already registered test the isolated environment described above.
function(kv_isolate_test name)
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;KV_PLUGIN_DIR=${KV_PLUGIN_DIR};KV_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    TIMEOUT 600)
endfunction()
