#include "rooms/run_pack.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "platform/desktop.h"
#include "platform/failure.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "rooms/html_page.h"
#include "rooms/json_report.h"
#include "rooms/pack_page.h"
#include "rooms/pack_survey.h"
#include "rooms/picture_file.h"
#include "rooms/text_report.h"

namespace startset {
namespace {

// More levels than this, and a terminal watching standard error sees how far
// the pack has come.
constexpr std::size_t kFewLevels = 5;

// The progress line on standard error, shown while a level is surveyed and
// wiped before its report, so that the report's lines start clean on a
// terminal that shows both; nothing unless a terminal shows standard error
// and the pack is more than a few levels.
class Progress {
 public:
  explicit Progress(std::size_t levels)
      : levels_(levels), shown_(levels > kFewLevels && standardErrorIsTerminal()) {}

  void show(std::size_t level) {
    if (!shown_) return;
    const std::string text = messages::packProgress(level, levels_);
    width_ = text.size();
    writeStandardErrorIgnoringFailure(std::string(1, '\r').append(text));
  }

  void wipe() {
    if (!shown_ || width_ == 0) return;
    writeStandardErrorIgnoringFailure(std::string(1, '\r').append(width_, ' ').append(1, '\r'));
    width_ = 0;
  }

 private:
  std::size_t levels_;
  bool shown_;
  std::size_t width_ = 0;
};

// The pack's page and the folder of the levels' pages beside it. The folder
// is always new, so that no page lands on a level, and the pack's page is
// refused at once when it would replace one of the pack's levels.
class PagesBeside {
 public:
  PagesBeside(const std::string& page, FileSystem& files)
      : files_(files), page_(page), levels_(page + ".levels") {
    const std::size_t cut = page.find_last_of(std::string("/") + folderSeparator());
    href_ = urlPath(page.substr(cut == std::string::npos ? 0 : cut + 1) + ".levels") + "/";
  }

  const std::string& page() const { return page_; }
  const std::string& levels() const { return levels_; }

  // Makes the folder once the page is known to stand apart from every
  // level; false, with why on `refusals`, when nothing may be written.
  bool prepare(const std::vector<PackEntry>& entries, Console& refusals) {
    switch (files_.kindOf(page_)) {
      case FileSystem::Kind::kFile:
        for (const PackEntry& entry : entries)
          if (entry.problem == nullptr && wouldReplace(entry.name)) {
            refusals.line(messages::pictureOverLevel(page_));
            return false;
          }
        break;
      case FileSystem::Kind::kMissing:
        if (listFolder(page_).result == FolderListing::Result::kNotAFolder) break;
        [[fallthrough]];
      case FileSystem::Kind::kOther:
        ioResult = 0;
        refusals.line(messages::pictureNotAFile(page_));
        return false;
      case FileSystem::Kind::kTooManyLinks:
        // In the words of a single level's page there.
        ioResult = 0;
        refusals.line(messages::pictureNotWritten(page_));
        return false;
    }
    switch (makeNewFolder(levels_)) {
      case NewFolder::kMade:
        return true;
      case NewFolder::kExisted:
        refusals.line(messages::pagesFolderExists(levels_));
        return false;
      case NewFolder::kFailed:
        break;
    }
    refusals.line(messages::pagesFolderNotMade(levels_, ioResult));
    ioResult = 0;
    return false;
  }

  // Writes the level's own page as number `index` (from 1); its address
  // from the pack's page, or "" when it was not written.
  std::string writeLevel(std::size_t index, const Level& record, const Survey& survey,
                         const PackLevel& level) {
    if (!failed_.empty()) return "";
    char name[32];
    std::snprintf(name, sizeof name, "%04zu.html", index);
    LevelSurvey summary;
    const std::string page = renderLevelPage(survey, record, level.name, summary);
    LineCollector why;
    if (!writePictureFile(page, levels_ + folderSeparator() + name, level.name, files_, why)) {
      failed_ = why.collected;
      return "";
    }
    return href_ + name;
  }

  // Writes the pack's page last, unless a level's page failed.
  void writePack(const PackPage& pack, const std::string& anyLevel) {
    if (!failed_.empty()) return;
    LineCollector why;
    if (!writePictureFile(pack.render(), page_, anyLevel, files_, why)) failed_ = why.collected;
  }

  // Why the pages are not all written, one line; empty when they are.
  std::string failure() const {
    std::string text = failed_;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

 private:
  // True when writing the page would replace the level `name`.
  bool wouldReplace(const std::string& name) {
    const FileSystem::NewOutput output = files_.openNewOutput(page_, name);
    if (output.file != FileSystem::kNoFile) files_.discardReplacement(output.file);
    ioResult = 0;
    return output.refusal == FileSystem::Refusal::kKeptApart;
  }

  FileSystem& files_;
  std::string page_;
  std::string levels_;
  std::string href_;
  std::string failed_;
};

}  // namespace

PackRun runPack(const Request& request, Console& out, Console& refusals, FileSystem& files) {
  const std::vector<PackEntry> entries = packEntries(*request.pack, files);
  std::optional<PagesBeside> pages;
  PackPage pack;
  if (request.html) {
    pages.emplace(*request.html, files);
    if (!pages->prepare(entries, refusals)) return {ExitStatus::kFailed, "pageNotWritten"};
  }
  PackSummary summary;
  if (request.json) out.text(packJsonHead());
  Progress progress(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    progress.show(i + 1);
    std::string href;
    WithLevel withPage;
    if (pages)
      withPage = [&](const Level& record, const Survey& survey, const LevelSurvey&,
                     const PackLevel& level) {
        href = pages->writeLevel(i + 1, record, survey, level);
      };
    const PackLevel level = surveyPackLevel(entries[i], files, withPage);
    progress.wipe();
    summary.count(level);
    if (pages) pack.add(level, href);
    if (request.json) {
      out.text(packLevelJson(level, i == 0));
    } else {
      for (const std::string& line : packLevelText(level)) out.line(line);
      out.line("");
    }
  }
  std::optional<PackPageFiles> written;
  if (pages) {
    pages->writePack(pack, entries.empty() ? std::string() : entries.front().name);
    written = PackPageFiles{pages->page(), pages->levels(), pages->failure()};
    summary.pageFailed = !written->error.empty();
  }
  if (request.json) {
    out.text(packJsonTail(summary, entries.empty(), written));
  } else {
    out.line(packSummaryText(summary));
    if (written && !written->error.empty()) out.line(written->error);
  }
  return {summary.status()};
}

}  // namespace startset
