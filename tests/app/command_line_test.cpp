// The program's command line: what answers at once without a display, and what is refused.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include "updater/version.h"

namespace lumora {
namespace {

// Each case runs read_command_line and checks whether the program goes on to run, the exit code,
// and the start of stdout and stderr.
TEST(CommandLine, HelpAndVersionAnswerWithoutStartingAndUnknownOptionsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    bool run;
    int code;
    std::string out_starts;
    std::string err_starts;
  };
  const std::string version = std::string("Lumora ") + updater::APP_VERSION + "\n";
  // An abbreviation such as "--vers" is refused with exit code 2 and the usage on stderr. With
  // both options given, the version answer comes out.
  const Case cases[] = {
      {{}, true, 0, "", ""},
      {{"--help"}, false, 0, "Bruk: lumora [VALG]\n", ""},
      {{"-h"}, false, 0, "Bruk: lumora [VALG]\n", ""},
      {{"--version"}, false, 0, version, ""},
      {{"-V"}, false, 0, version, ""},
      {{"--vers"}, false, 2, "", "lumora: ukjent valg «--vers»\nBruk: lumora [VALG]\n"},
      {{"--version", "--help"}, false, 0, version, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(ingen)" : c.args.front());
    const CommandLineAnswer a = read_command_line(c.args);
    EXPECT_EQ(a.run, c.run);
    EXPECT_EQ(a.exit_code, c.code);
    // Only the start is compared, so an empty expected text checks nothing.
    EXPECT_EQ(a.out.substr(0, c.out_starts.size()), c.out_starts);
    EXPECT_EQ(a.err.substr(0, c.err_starts.size()), c.err_starts);
  }
}

}  // namespace
}  // namespace lumora
