# A unity batch compiles several sources as one unit, so what one file declares at file scope is
# seen by the files after it. Clashing file-local names then fail to compile and are renamed; a
# `using namespace` at file scope would instead change silently what a later file's names mean,
# so a source with one is compiled on its own. Runs over every target once all are defined.
function(tb_unity_isolate_using_directives)
  tb_compiled_targets(targets)
  foreach(target ${targets})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
      if(NOT EXISTS ${path})
        continue()
      endif()
      file(STRINGS ${path} directives REGEX "^using namespace ")
      if(directives)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
