/*
 * Reads the program's arguments into an answer saying whether to run, what to print and the exit
 * code. The first -h/--help or -V/--version anywhere in the list wins, and any other non-empty
 * list is refused with exit code 2, naming its first argument.
 */
#include "app/command_line.h"

#include "updater/version.h"

namespace lumora {

namespace {

std::string usage() {
  return std::string(
      "Bruk: lumora [VALG]\n"
      "Offline-først lese- og skrivestøtte, fonologisk stavekontroll og ordbok for norsk skole.\n"
      "\n"
      "Uten valg viser Lumora verktøylinja og forslagsvinduet på X11-skjermen som DISPLAY\n"
      "peker på. Kjører Lumora allerede, kommer vinduet fram i stedet.\n"
      "\n"
      "Valg:\n"
      "  -h, --help     vis denne hjelpen og avslutt\n"
      "  -V, --version  vis versjonen og avslutt\n");
}

}  // namespace

// With no arguments the default answer is returned: run, exit code 0, nothing to print.
CommandLineAnswer read_command_line(const std::vector<std::string>& args) {
  CommandLineAnswer a;
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help") {
      a = CommandLineAnswer{false, 0, usage(), ""};
      return a;
    }
    if (arg == "-V" || arg == "--version") {
      a = CommandLineAnswer{false, 0, std::string("Lumora ") + updater::APP_VERSION + "\n", ""};
      return a;
    }
  }
  // Reached only when no help or version flag appears: {"-x", "--help"} prints help, while {"-x",
  // "-y"} fails and names -x.
  if (!args.empty()) {
    a.run = false;
    a.exit_code = 2;
    a.err = "lumora: ukjent valg «" + args.front() + "»\n" + usage();
  }
  return a;
}

}  // namespace lumora
