// The entry of startset. The only place that ends the process.
#include "cli/entry.h"
#include "tool/run.h"

int main(int argc, char** argv) { return startset::runProgram(argc, argv, startset::runTool); }
