# Writes OUT, a C++ source defining db::schema_sql() and db::demo_sql() from the files SCHEMA
# and DEMO. Run with cmake -P.
file(READ ${SCHEMA} schema_text)
file(READ ${DEMO} demo_text)
foreach(t IN ITEMS schema_text demo_text)
  string(FIND "${${t}}" ")fmsql\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "the SQL text contains the raw-string delimiter")
  endif()
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from schema.sql and demo.sql by embed_sql.cmake; do not edit.
#include <string_view>

namespace db {

std::string_view schema_sql() {
    static constexpr char text[] = R\"fmsql(${schema_text})fmsql\";
    return {text, sizeof text - 1};
}

std::string_view demo_sql() {
    static constexpr char text[] = R\"fmsql(${demo_text})fmsql\";
    return {text, sizeof text - 1};
}

}  // namespace db
")
file(RENAME ${OUT}.tmp ${OUT})
