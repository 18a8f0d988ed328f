// The entry of startset-rooms: the same process set-up, argument splitting and
// last-resort report as startset's, around the read-only survey.
#include "cli/entry.h"
#include "rooms/run_rooms.h"

// Empty arguments are kept where the system hands them over, so that an empty
// picture name is refused rather than skipped.
int main(int argc, char** argv) {
  return startset::runProgram(argc, argv, startset::runRooms, startset::EmptyArguments::kKeep);
}
