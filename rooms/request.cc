/*
 * Reads the command line in one pass: options go into the request as they are met, while the other
 * words are gathered in order. Those words get their meaning only after the loop, since --pack or
 * --at may stand behind them. A broken rule returns nothing at once, so no half-filled request
 * gets out.
 */
#include "rooms/request.h"

namespace startset {
namespace {

// A word that can stand where an option's value is due: "-" and negative
// numbers may, another option or nothing may not.
bool isValue(const std::string& word) { return !word.empty() && !word.starts_with("--"); }

}  // namespace

std::optional<Request> parseRequest(const std::vector<std::string>& arguments) {
  Request request;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--json") {
      request.json = true;
    } else if (word == "--at") {
      // Both values must exist: with --at at index 1, i + 2 is 3, so four words are the least.
      if (request.at || i + 2 >= arguments.size()) return std::nullopt;
      if (!isValue(arguments[i + 1]) || !isValue(arguments[i + 2])) return std::nullopt;
      request.at = true;
      request.numbers = {arguments[i + 1], arguments[i + 2]};
      i += 2;
    } else if (word == "--svg") {
      if (request.svg || i + 1 >= arguments.size() || !isValue(arguments[i + 1]))
        return std::nullopt;
      request.svg = arguments[++i];
    } else if (word == "--html") {
      if (request.html || i + 1 >= arguments.size() || !isValue(arguments[i + 1]) ||
          arguments[i + 1] == "-")
        return std::nullopt;
      request.html = arguments[++i];
    } else if (word == "--pack") {
      if (request.pack) return std::nullopt;
      // Present but empty for now: this marks --pack as seen, and the words follow after the loop.
      request.pack.emplace();
    } else if (word == "--open") {
      if (request.open) return std::nullopt;
      request.open = true;
    } else if (word.starts_with("--")) {
      return std::nullopt;
    } else {
      positional.push_back(word);
    }
  }
  if (positional.empty()) return std::nullopt;
  if (request.pack) {
    if (request.at || request.svg || request.open) return std::nullopt;
    *request.pack = positional;
    return request;
  }
  if (request.json && request.svg == "-") return std::nullopt;  // one document on the output
  request.level = positional[0];
  positional.erase(positional.begin());
  if (request.at) {
    if (!positional.empty()) return std::nullopt;
  } else {
    // A room and a row without a column name no tile, so two numbers are refused.
    if (positional.size() != 0 && positional.size() != 1 && positional.size() != 3)
      return std::nullopt;
    request.numbers = positional;
  }
  return request;
}

}  // namespace startset
