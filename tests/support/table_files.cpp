/*
 * Creates dBASE tables for tests. Holder forks a child that takes a table, or whatever `take`
 * takes, and keeps it. The child reports 'o' or 'n' through one pipe, then blocks on the other
 * until the parent sends a byte or kills it.
 */
#include "table_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/files.h"
#include "table/work_table.h"
#include "table/work_table_layout.h"

namespace table_files {

std::vector<dbf::Field> workTableFields() { return work_table_layout::fields(); }

void create(const Text& fileName, const std::vector<dbf::Field>& fields) {
  // A failed ASSERT returns only from this helper, so the caller still runs on.
  ASSERT_TRUE(dbf::createTable(fileName, fields)) << fileName;
}

void createFilled(const Text& fileName, const std::vector<dbf::Field>& fields, const Text& csv) {
  create(fileName, fields);
  // The CSV lies beside the table only while the append runs.
  const Text csvName = fileName + ".csv";
  ASSERT_TRUE(platform::writeWholeFile(csvName, csv));
  WorkTable table;
  table.open(fileName);
  table.appendFromCsv(csvName);
  table.close();
  platform::removeFile(csvName);
}

Holder::Holder(const Text& table)
    : Holder([table] {
        // Static so the table stays open after the lambda returns, until the child calls _exit.
        static WorkTable held;  // the child's own, kept until it ends
        held.open(table);
        return held.isOpen();
      }) {}

Holder::Holder(const std::function<bool()>& take) {
  if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ == 0) {
    const char state = take() ? 'o' : 'n';
    (void)!::write(toParent_[1], &state, 1);
    char ignored;
    (void)!::read(toChild_[0], &ignored, 1);
    ::_exit(0);
  }
  (void)!::read(toParent_[0], &state_, 1);
}

Holder::~Holder() { end(); }

void Holder::kill() {
  ::kill(pid_, SIGKILL);
  end();
}

void Holder::end() {
  // pid_ 0 marks the end as done, so kill() followed by the destructor ends the child only once.
  if (pid_ <= 0) return;
  (void)!::write(toChild_[1], "q", 1);
  ::waitpid(pid_, nullptr, 0);
  pid_ = 0;
  for (int fd : {toParent_[0], toParent_[1], toChild_[0], toChild_[1]}) ::close(fd);
}

}  // namespace table_files
