// What a program needs to show a page to a user at a desktop: whether its
// console is its own, a private folder for the page, and the user's browser.
#pragma once

#include <optional>
#include <string>

namespace startset {

// True when the console the program writes to was made for it alone, as for
// a file dropped onto it from the desktop, so that it closes when the program
// ends; false for a program started from a console or a terminal, and always
// where the system gives every program its caller's terminal.
bool ownsItsConsole();

// Waits until the user presses a key in the console, so that what the program
// printed can be read before its console closes. Returns at once when there
// is no console to read.
void waitForKeyPress();

// Makes a new folder among the user's temporary files that only the user may
// enter, and returns its path; nothing when none can be made.
std::optional<std::string> makePrivateFolder();

// The character that ends a folder's part of a path.
char folderSeparator();

// Opens the file `path` in the user's program for its kind (a page in the
// browser). False when that program could not be started.
bool openWithUsersProgram(const std::string& path);

}  // namespace startset
