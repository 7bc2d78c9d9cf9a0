# sandolin_embed_resources(): defines the library sandolin_resources, which compiles the files
# under resources/ into the program so that it finds them by resource id and name without
# reading any data file at run time. A resource whose file does not exist is simply absent; adding
# or changing a file rebuilds the library.

# Each program resource: file under resources/, type, numeric id. The icon groups carry the .ico
# files as they are.
set(SANDOLIN_RESOURCE_TABLE
  "sprites.zip|RcData|288"
  "song.mid|RcData|239"
  "shatter.wav|Wave|229"
  "slide.wav|Wave|230"
  "jingle.wav|Wave|381"
  "fizz.wav|Wave|382"
  "icon-340.ico|IconGroup|340"
  "icon-341.ico|IconGroup|341")

set(SANDOLIN_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesGenerate.cmake")

function(sandolin_embed_resources)
  set(resource_dir "${PROJECT_SOURCE_DIR}/resources")
  # Globbing with CONFIGURE_DEPENDS makes the build notice a resource file that appears or goes.
  file(GLOB present_files CONFIGURE_DEPENDS "${resource_dir}/*")

  set(entries)
  set(inputs)
  foreach(row IN LISTS SANDOLIN_RESOURCE_TABLE)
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
