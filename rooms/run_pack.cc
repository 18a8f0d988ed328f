#include "rooms/run_pack.h"

#include <string>
#include <vector>

#include "cli/messages.h"
#include "platform/process.h"
#include "rooms/json_report.h"
#include "rooms/pack_survey.h"
#include "rooms/text_report.h"

namespace startset {
namespace {

// More levels than this, and a terminal watching standard error sees how far
// the pack has come.
constexpr std::size_t kFewLevels = 5;

// The progress line on standard error, rewritten in place; nothing unless a
// terminal shows it and the pack is more than a few levels.
class Progress {
 public:
  explicit Progress(std::size_t levels)
      : levels_(levels), shown_(levels > kFewLevels && standardErrorIsTerminal()) {}
  ~Progress() {
    if (shown_ && width_ > 0)
      writeStandardErrorIgnoringFailure("\r" + std::string(width_, ' ') + "\r");
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void at(std::size_t level) {
    if (!shown_) return;
    const std::string text = messages::packProgress(level, levels_);
    width_ = text.size();
    writeStandardErrorIgnoringFailure("\r" + text);
  }

 private:
  std::size_t levels_;
  bool shown_;
  std::size_t width_ = 0;
};

}  // namespace

ExitStatus runPack(const Request& request, Console& out, Console& /*refusals*/, FileSystem& files) {
  const std::vector<PackEntry> entries = packEntries(*request.pack, files);
  PackSummary summary;
  if (request.json) out.text(packJsonHead());
  {
    Progress progress(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      progress.at(i + 1);
      const PackLevel level = surveyPackLevel(entries[i], files, WithLevel{});
      summary.count(level);
      if (request.json) {
        out.text(packLevelJson(level, i == 0));
      } else {
        for (const std::string& line : packLevelText(level)) out.line(line);
        out.line("");
      }
    }
  }
  if (request.json)
    out.text(packJsonTail(summary, entries.empty()));
  else
    out.line(packSummaryText(summary));
  return summary.status();
}

}  // namespace startset
