#include "table_files.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "table/work_table.h"
#include "table/work_table_layout.h"

namespace table_files {

std::vector<dbf::Field> workTableFields() { return work_table_layout::fields(); }

void create(const Text& fileName, const std::vector<dbf::Field>& fields) {
  ASSERT_TRUE(dbf::createTable(fileName, fields)) << fileName;
}

void createFilled(const Text& fileName, const std::vector<dbf::Field>& fields, const Text& csv) {
  create(fileName, fields);
  const Text csvName = fileName + ".csv";
  ASSERT_TRUE(platform::writeWholeFile(csvName, csv));
  WorkTable table;
  table.open(fileName);
  table.appendFromCsv(csvName, [](const WorkTable&) { return true; });
  table.close();
  platform::removeFile(csvName);
}

}  // namespace table_files
