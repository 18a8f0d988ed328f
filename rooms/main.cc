// The entry of startset-rooms: the same process set-up, argument splitting and
// last-resort report as startset's, around the read-only survey.
#include "cli/entry.h"
#include "rooms/run_rooms.h"

int main(int argc, char** argv) { return startset::runProgram(argc, argv, startset::runRooms); }
