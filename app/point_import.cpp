#include "point_import.h"

#include "number_text.h"
#include "table/work_table_layout.h"

namespace {

const Text kCountLabel = "LABEL_5";

void showCount(kit::Kit& kit, std::int64_t count) {
  if (kit.isDefined(kMainWindow, kCountLabel)) kit.release(kMainWindow, kCountLabel);
  kit::LabelSpec label;
  label.name = kCountLabel;
  label.at = {150, 320, 350, 24};
  label.caption = number_text::trimmed(static_cast<double>(count), 7, 0);
  label.align = kit::Align::Left;
  kit.defineLabel(kMainWindow, label);
  kit.setBold(kMainWindow, kCountLabel);
}

}  // namespace

void importPoints(TarvikSystem& system) {
  WorkTable& table = system.table;
  work_table_layout::openWorkTableToFill(table);
  table.empty();
  // A row holds a point when its x, as the converter wrote it, is a number
  // of any sign: the header's "x" is none, and a point without a position
  // has an empty x, which would read as 0 once stored.
  const auto x = static_cast<std::size_t>(table.fieldIndex("X"));
  table.appendFromCsv(work_table_layout::kConverterOutput, [x](const csv::Row& values) {
    return x < values.size() && dbf::isNumber(values[x]);
  });
  showCount(system.kit, table.recordCount());
  table.close();
}
