# cmake -DOUTPUT=DIR -DPAGE=index.html -DFILES=name=source;... -P HashedFiles.cmake
#
# Copies each source into OUTPUT under its name with a part of its SHA-256 before the extension
# (js-synthesizer.0123456789abcdef.js), so that a server may let browsers keep it for good, and
# writes the page with those names in place of @name@.
set(names)
foreach(entry IN LISTS FILES)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 source)
  file(SHA256 "${source}" hash)
  string(SUBSTRING "${hash}" 0 16 hash)
  string(REGEX REPLACE "^(.*)(\\.[^.]+)$" "\\1.${hash}\\2" hashed "${name}")
  string(REGEX REPLACE "^(.*)(\\.[^.]+)$" "\\1.*\\2" pattern "${name}")
  file(GLOB stale "${OUTPUT}/${pattern}" "${OUTPUT}/${name}")
  foreach(old IN LISTS stale)
    if(NOT old STREQUAL "${OUTPUT}/${hashed}")
      file(REMOVE "${old}")
    endif()
  endforeach()
  file(COPY_FILE "${source}" "${OUTPUT}/${hashed}" ONLY_IF_DIFFERENT)
  string(MAKE_C_IDENTIFIER "${name}" variable)
  set(${variable} "${hashed}")
endforeach()
configure_file("${PAGE}" "${OUTPUT}/index.html" @ONLY)
