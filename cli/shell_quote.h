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
// with characters a terminal acts on (see showOnTerminal) is rebuilt by
// printf from octal escapes, so that the command stays printable. Nothing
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

// `name` as it may be shown on a terminal: each control character (0x00 to
// 0x1F, 0x7F, and U+0080 to U+009F), and each byte that is not part of valid
// UTF-8, written as \xHH per byte. Every other name comes back unchanged.
std::string showOnTerminal(std::string_view name);

}  // namespace startset
