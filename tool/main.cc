// The entry of startset. The only place that ends the process.
#include "tool/entry.h"
#include "tool/run.h"

int main(int argc, char** argv) { return startset::runProgram(argc, argv, startset::runTool); }
