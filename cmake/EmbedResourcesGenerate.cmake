# Writes OUTPUT, a C++ source holding the bytes of each resource in ENTRIES ("file|type|id"
# separated by commas) and the table builtInProgramResources() serves them from.
string(REPLACE "," ";" entries "${ENTRIES}")

set(arrays "")
set(rows "")
set(index 0)
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 file_name)
  list(GET fields 1 type)
  list(GET fields 2 id)
  file(SIZE "${RESOURCE_DIR}/${file_name}" size)
  file(READ "${RESOURCE_DIR}/${file_name}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes to a line keeps the generated source readable and diffable.
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  if(size EQUAL 0)
    set(bytes "0")
  endif()
  string(APPEND arrays "// ${file_name}\nalignas(16) const std::uint8_t resource${index}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND rows "    {ResourceType::${type}, ${id}, nullptr, resource${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

if(index EQUAL 0)
  set(table "const std::span<const EmbeddedResource> entries;\n")
else()
  set(table "const EmbeddedResource entries[] = {\n${rows}};\n")
endif()

set(source "// Generated at build time from the files under resources/; do not edit.\n#include \"platform/ProgramResourcesTable.h\"\n\n#include <cstdint>\n\nnamespace\n{\n${arrays}${table}}\n\nProgramResourcesTable& builtInProgramResources()\n{\n    static ProgramResourcesTable table{std::span<const EmbeddedResource>(entries)};\n    return table;\n}\n")

file(WRITE "${OUTPUT}" "${source}")
