# Writes OUT, a C++ source defining db::schema_sql(), db::demo_sql() and db::work_tables_sql()
# from the files SCHEMA, DEMO and WORK. Run with cmake -P.
file(READ ${SCHEMA} schema_text)
file(READ ${DEMO} demo_text)
file(READ ${WORK} work_text)
foreach(t IN ITEMS schema_text demo_text work_text)
  string(FIND "${${t}}" ")fmsql\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "the SQL text contains the raw-string delimiter")
  endif()
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from schema.sql, demo.sql and work_tables.sql by embed_sql.cmake; do not edit.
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

std::string_view work_tables_sql() {
    static constexpr char text[] = R\"fmsql(${work_text})fmsql\";
    return {text, sizeof text - 1};
}

}  // namespace db
")
file(RENAME ${OUT}.tmp ${OUT})
