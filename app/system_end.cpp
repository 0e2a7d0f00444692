#include "system_end.h"

#include <cstdlib>

void FENDE(TarvikSystem& system) {
  system.table.commitAll();
  system.table.close();
  system.kit.releaseAllWindows();
  // The compiler does not carry [[noreturn]] through a virtual call; the kit
  // ends the process before this is reached.
  std::abort();
}
