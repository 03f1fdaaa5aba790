# AUTOMOC hands moc the compiler's own include folders besides the target's, and moc then reads
# the standard library behind every Qt header it follows: about 400 CPU seconds of a clean build,
# 160 without those folders. Leaving them out changes nothing moc writes (compared over every
# target), so moc runs through a wrapper that drops them. The Qt folders stay: moc learns from
# them which argument types are objects and which headers its output must include.
function(tb_moc_without_compiler_headers)
  if(NOT TARGET Qt6::moc OR NOT CMAKE_HOST_UNIX)
    return()
  endif()
  get_target_property(TB_MOC Qt6::moc IMPORTED_LOCATION)
  if(NOT TB_MOC)
    get_target_property(TB_MOC Qt6::moc LOCATION)
  endif()
  set(TB_MOC_SKIP)
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    string(APPEND TB_MOC_SKIP " -I${dir}")
  endforeach()
  string(STRIP "${TB_MOC_SKIP}" TB_MOC_SKIP)
  set(wrapper ${CMAKE_BINARY_DIR}/moc.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc.sh.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  tb_compiled_targets(targets)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
endfunction()
