// A run of the tools may write only inside a scratch folder of the tests,
// whatever fault the tools have: a test that names another place as an
// output (startset's level, the companion's picture or page) fails before
// the run starts. The suite runs as root, where such a run could replace the
// machine's own /dev/null.
#pragma once

#include <string>
#include <vector>

namespace startset::testing {

// The names among a command's words (program first) that the run may write:
// startset's level when it is given the four or more arguments of a run that
// writes, the companion's picture and page.
std::vector<std::string> outputsNamed(const std::vector<std::string>& words);

// Where `name` leads for a run in `folder` (the test's own working folder
// when empty), symbolic links followed; "/proc/self/fd/0" stands for
// `input`, the run's standard input.
std::string whereOutputLands(const std::string& name, const std::string& folder,
                             const std::string& input);

// Throws std::logic_error, failing the test, when an output of `words` lands
// outside every scratch folder; /proc, where no file can be made, excepted.
void refuseOutputsOutsideScratch(const std::vector<std::string>& words, const std::string& folder,
                                 const std::string& input);

}  // namespace startset::testing
