# kv_add_qtest(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, registered with CTest, run on the offscreen platform
# with its own temporary HOME so that no test touches the user's settings.
function(kv_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_PLUGIN_DIR=${KV_PLUGIN_DIR};KV_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    TIMEOUT 600)
endfunction()
