// Claims the single instance of its own program file, says so, and holds it
// until its standard input ends. Exit code 3 when another copy holds it.
#include <cstdio>

#include "platform/files.h"
#include "platform/single_instance.h"

int main() {
  if (!platform::claimSingleInstance(text::fromUtf8(platform::programFile()))) return 3;
  std::puts("running");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
