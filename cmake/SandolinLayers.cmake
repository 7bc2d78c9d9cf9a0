# sandolin_layer(<target> <folder under src/> [PUBLIC libraries...] [PRIVATE libraries...])
#
# Builds the sources of src/<folder> as the static library <target>. Code reaches its headers as
# "<folder>/Name.h" only through an include root that holds nothing but a link to that one folder,
# so a file can include a folder's headers only when its library links that folder's library:
# an include against the declared dependencies fails to compile. Libraries used in a layer's
# headers are PUBLIC, those used only in its sources PRIVATE.
function(sandolin_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "PUBLIC;PRIVATE")
  set(source_dir "${PROJECT_SOURCE_DIR}/src/${folder}")
  set(include_root "${CMAKE_BINARY_DIR}/layers/${target}")
  get_filename_component(link_parent "${include_root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${link_parent}")
  file(CREATE_LINK "${source_dir}" "${include_root}/${folder}" SYMBOLIC)

  file(GLOB sources CONFIGURE_DEPENDS "${source_dir}/*.cpp")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${include_root}")
  target_link_libraries(${target} PUBLIC ${layer_PUBLIC} PRIVATE ${layer_PRIVATE})
endfunction()
