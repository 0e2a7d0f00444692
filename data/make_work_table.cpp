// Writes the empty work table that the system expects in its working
// folder: make_work_table <path of Tarvik.dbf>.

#include <cstdio>

#include "table/dbf_file.h"
#include "table/work_table_layout.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_work_table <file>\n");
    return 2;
  }
  if (!dbf::createTable(argv[1], work_table_layout::fields())) {
    std::fprintf(stderr, "make_work_table: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
