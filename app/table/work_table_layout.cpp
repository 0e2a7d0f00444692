#include "table/work_table_layout.h"

namespace work_table_layout {

std::vector<dbf::Field> fields() {
  return {
      {"SEGID", 'N', 10, 0},     {"STARTSTOP", 'C', 10, 0}, {"X", 'N', 10, 0},
      {"Y", 'N', 10, 0},         {"Z", 'N', 6, 0},          {"LONGITUDE", 'N', 11, 6},
      {"LATITUDE", 'N', 11, 6},  {"ANZAHL", 'N', 8, 0},     {"LFDNR", 'N', 8, 0},
      {"DISTANZ", 'N', 8, 2},
  };
}

}  // namespace work_table_layout
