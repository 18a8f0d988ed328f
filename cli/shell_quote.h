// Names written so that a shell or a terminal takes them as they are: the
// commands the tools print may be pasted, and no name moves the cursor or
// sets a color.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/process.h"

namespace startset {

// `word` as POSIX sh reads back exactly these bytes: bare when it holds only
// letters, digits and _ . / -; else in single quotes, each ' as '\''. A word
// with a control character (0x00 to 0x1F, 0x7F, U+0080 to U+009F) or a byte
// that is not valid UTF-8 is rebuilt by printf from octal escapes, so that
// the command stays printable and survives a copy from the terminal. Nothing
// for a word ending in a newline, which printf's output cannot carry.
std::optional<std::string> quoteForSh(std::string_view word);

// `word` as cmd.exe hands it to a program exactly: bare when it holds only
// letters, digits and _ . / \ : -; else in double quotes, inside which & | < >
// ^ ( ) are plain. Nothing when no quoting is safe: a " (it cannot be
// written inside quotes), a % or ! (variables expand even inside quotes),
// or a character a terminal acts on.
std::optional<std::string> quoteForCmd(std::string_view word);

// Quotes `word` for `shell`.
std::optional<std::string> quoteForShell(Shell shell, std::string_view word);

// `name` as it may be shown on a terminal: each byte a terminal acts on
// written as \xHH. Those are the C0 controls (0x00 to 0x1F) and DEL, the C1
// controls in UTF-8 (U+0080 to U+009F, both bytes), and the bytes 0x80 to
// 0x9F outside valid UTF-8, which an 8-bit terminal takes for C1 controls.
// Every other byte comes back as it is, one outside valid UTF-8 included.
std::string showOnTerminal(std::string_view name);

// `name` as valid UTF-8 text for a page: each byte outside valid UTF-8
// written as \xHH, every other byte as it is (the page escapes controls its
// own way).
std::string showAsUtf8(std::string_view name);

// `name` as the tools' texts show it: byte for byte unless `output` is a
// terminal, so that a script that reads the texts gets the name it gave;
// on a terminal as showOnTerminal shows it.
std::string shownName(std::string_view name, OutputKind output);

// Where the texts that name files go, for the shownName below: a program
// sets it from its standard output as it starts. Until then, as in a test
// that runs the tools with a console in memory, names show as they are.
void showNamesFor(OutputKind output);
std::string shownName(std::string_view name);

}  // namespace startset
