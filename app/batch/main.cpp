// tarvik-cmd: runs a batch file ("csverzeugen.bat") in the current folder
// and ends with the exit status of its last converter line.
#include <iostream>

#include "batch/batch_interpreter.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Aufruf: tarvik-cmd <Batchdatei>\n";
    return 1;
  }
  const std::optional<Text> batch = platform::readWholeFile(text::fromUtf8(argv[1]));
  if (!batch) {
    std::cerr << "Batchdatei nicht lesbar: " << argv[1] << '\n';
    return 1;
  }
  batch::Interpreter interpreter(platform::environment(), std::cout, std::cerr);
  interpreter.runBatch(*batch);
  return interpreter.converterStatus();
}
