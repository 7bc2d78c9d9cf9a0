# sandolin_embed_resources(): defines the library sandolin_resources, which compiles the files
# under resources/ into the program so that it finds them by resource id and name without
# reading any data file at run time. A resource whose file does not exist is simply absent; adding
# or changing a file rebuilds the library.

# Each program resource that is a file under resources/, as "file|type|id", read from the one table
# of resource ids in src/platform/ProgramResourceIds.h.
function(sandolin_read_resource_table out_var)
  set(table_header "${PROJECT_SOURCE_DIR}/src/platform/ProgramResourceIds.h")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table_header}")
  file(STRINGS "${table_header}" lines REGEX "^constexpr int [A-Za-z]+ = [0-9]+; +// [^ ]+ [A-Za-z]+$")
  set(rows)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^constexpr int [A-Za-z]+ = ([0-9]+); +// ([^ ]+) ([A-Za-z]+)$" "\\2|\\3|\\1" row "${line}")
    list(APPEND rows "${row}")
  endforeach()
  set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()

set(SANDOLIN_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesGenerate.cmake")

function(sandolin_embed_resources)
  set(resource_dir "${PROJECT_SOURCE_DIR}/resources")
  # Globbing with CONFIGURE_DEPENDS makes the build notice a resource file that appears or goes.
  file(GLOB present_files CONFIGURE_DEPENDS "${resource_dir}/*")

  sandolin_read_resource_table(resource_table)
  set(entries)
  set(inputs)
  foreach(row IN LISTS resource_table)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 file_name)
    if("${resource_dir}/${file_name}" IN_LIST present_files)
      list(APPEND entries "${row}")
      list(APPEND inputs "${resource_dir}/${file_name}")
    endif()
  endforeach()

  set(output "${CMAKE_BINARY_DIR}/generated/EmbeddedResources.cpp")
  string(REPLACE ";" "," entries_argument "${entries}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DRESOURCE_DIR=${resource_dir}" "-DENTRIES=${entries_argument}"
            "-DOUTPUT=${output}" -P "${SANDOLIN_EMBED_SCRIPT}"
    DEPENDS ${inputs} "${SANDOLIN_EMBED_SCRIPT}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    COMMENT "Embedding the program's resources"
    VERBATIM)

  add_library(sandolin_resources STATIC "${output}")
  target_link_libraries(sandolin_resources PUBLIC sandolin_platform)
endfunction()
