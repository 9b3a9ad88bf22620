/*
 * Turns the argument list into a CommandLine value and holds the usage text that main prints.
 * ParseCommandLine walks the list once from left to right, and an argument that takes a value
 * pulls it from the same list and moves the shared index on. A fault leaves as
 * std::invalid_argument, whose text is written for the user. Rules that join several flags, such
 * as --script with --headless, wait until the whole list has been read, so the order of those
 * flags does not matter. Paths are stored and checked as text only; no file is opened here.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/Format.h"

// A const at namespace scope is normally private to its source file. The extern declaration in the
// included header is what lets main.cpp link to this one.
const char* const kUsage =
    "usage: tolvaris [--headless] [--frames N] [--seed S] [--save DIR] [--assets DIR]\n"
    "                [--settings FILE] [--gallery] [--screenshot FRAME:FILE.png ...]\n"
    "       tolvaris --headless --script FILE [--gallery] [--seed S] [--save DIR] ...\n"
    "                                          play the steps of a script, then exit\n"
    "       tolvaris prefs [--save DIR]        print every stored key, type and value as JSON\n"
    "       tolvaris prefs [--save DIR] set KEY int|float|text VALUE\n"
    "                                          store one value (to prepare a save)\n"
    "       tolvaris --check-content DIR       validate a content pack without playing\n"
    "       tolvaris author DIR update-values  copy base prices and pictures into countries\n"
    "                                          and mission banks (overridden prices kept)\n"
    "       tolvaris author DIR update-icons   copy resource pictures into the base table\n"
    "       tolvaris author DIR add-resource NAME  add a resource to every country's base\n"
    "       tolvaris author DIR playtest       play every mission by its rules: its tasks,\n"
    "                                          scoring and sample game; print the values\n"
    "exit codes: 0 done; 1 faults found by --check-content or playtest; 64 a bad argument or\n"
    "            script; 65 faults in the content pack or a missing font; 66 the script or the\n"
    "            --settings file cannot be read; 69 no window; 70 a script step failed;\n"
    "            74 the save cannot be opened, read or written; 78 the settings file is\n"
    "            malformed\n";

namespace {
// An argument inside a message: quoted, escaped and cut short.
std::string Quoted(const std::string& text) {
  return "'" + engine::EchoInput(text) + "'";
}

// The whole text must be a number that fits T. An empty text, "+5", " 5" and "12x" are refused,
// and so is 3000000000 for int32_t. "-1" passes for int64_t but not for uint64_t.
template <class T>
T ParseNumber(const std::string& flag, const std::string& text) {
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports success as soon as it has read some digits, so the pointer test is what
  // catches trailing text: "12x" yields 12 with ptr left on the x.
  if (ec != std::errc() || ptr != text.data() + text.size())
    throw std::invalid_argument(flag + " needs a whole number, not " + Quoted(text));
  return value;
}

// Only ASCII letters are lowered, so the result does not depend on the locale: "shot.PNG" passes.
// A file called just ".png" has no extension by the rules of std::filesystem and fails.
bool EndsWithPng(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == ".png";
}

// Every screenshot names a PNG file and a frame the run will play.
void CheckScreenshots(const CommandLine& line) {
  // A windowed run without --frames (or with 0) plays until it is closed.
  const bool bBounded = line.Headless || line.Frames.value_or(0) > 0;
  // Headless without --frames gives 600, so frame 600 is accepted and 601 refused. With --headless
  // --frames 0 the limit is 0 and every screenshot is refused. For a windowed run without a limit
  // the value is not compared.
  const int64_t last = line.Frames.value_or(kDefaultHeadlessFrames);
  for (const CommandLine::Screenshot& shot : line.Screenshots) {
    const std::string what = "--screenshot " + std::to_string(shot.Frame) + ":" +
                             engine::EchoInput(shot.File.string(), engine::kEchoedPathCharacters);
    if (!EndsWithPng(shot.File)) throw std::invalid_argument(what + ": the file must end in .png");
    if (shot.Frame < 1) throw std::invalid_argument(what + ": frames count from 1");
    if (bBounded && shot.Frame > last)
      throw std::invalid_argument(what + ": the run ends after frame " + std::to_string(last) +
                                  (line.Frames ? "" : " (the default of a headless run)") +
                                  ", so this frame is never reached");
  }
}
}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Moves the loop's own index, so the value is not read again as an argument, while argument
    // still refers to the flag for the message. The next element is taken whatever it looks like,
    // which lets "prefs set KEY int -5" work.
    auto next = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
      return arguments[++i];
    };
    // An empty path would quietly mean the working folder.
    auto nextPath = [&]() -> const std::string& {
      const std::string& value = next();
      if (value.empty()) throw std::invalid_argument(argument + " needs a path, not an empty text");
      return value;
    };
    // The words prefs and author choose a mode only in first place; later in the list they end in
    // the unknown-argument error.
    if (argument == "prefs" && i == 0) {
      line.Command = CommandLine::Mode::Prefs;
    } else if (argument == "set" && line.Command == CommandLine::Mode::Prefs &&
               !line.SetPreference) {
      // Runs at most once: a second set finds SetPreference filled and falls through to the
      // unknown-argument error. Flags such as --save may stand before or after the three values.
      CommandLine::PreferenceToSet set;
      set.Key = next();
      set.Type = next();
      set.Value = next();
      if (set.Key.empty()) throw std::invalid_argument("prefs set needs a key");
      if (set.Type != "int" && set.Type != "float" && set.Type != "text")
        throw std::invalid_argument("prefs set needs the type int, float or text, not " +
                                    Quoted(set.Type));
      // Parsed for the check alone; the text itself is kept and PrintPreferences converts it
      // later. A value such as 2147483648 is thus refused before a store is opened.
      if (set.Type == "int") ParseNumber<int32_t>("prefs set", set.Value);
      if (set.Type == "float") {
        // used receives the number of characters stof consumed. "1.5kg" gives 3 out of 5 and is
        // refused; "abc" and the overflowing "1e99" throw, which leaves 0.
        size_t used = 0;
        try {
          (void)std::stof(set.Value, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used == 0 || used != set.Value.size())
          throw std::invalid_argument("prefs set needs a number, not " + Quoted(set.Value));
      }
      line.SetPreference = std::move(set);
    } else if (argument == "author" && i == 0) {
      line.Command = CommandLine::Mode::Author;
      // The folder and the operation are positional and must follow author directly. The folder
      // shares its field with --check-content.
      line.CheckFolder = nextPath();
      line.AuthorOperation = next();
      if (line.AuthorOperation == "add-resource") {
        // The name is taken as it is; Author looks it up among the resource types and returns the
        // usage exit code when it is not one.
        line.AuthorResource = next();
      } else if (line.AuthorOperation != "update-values" &&
                 line.AuthorOperation != "update-icons" && line.AuthorOperation != "playtest") {
        throw std::invalid_argument("unknown authoring operation " + Quoted(line.AuthorOperation) +
                                    " (update-values, update-icons, add-resource NAME or "
                                    "playtest)");
      }
    } else if (argument == "--headless") {
      line.Headless = true;
    } else if (argument == "--frames") {
      line.Frames = ParseNumber<int64_t>(argument, next());
      // Zero passes: a headless run then plays no frame.
      if (*line.Frames < 0) throw std::invalid_argument("--frames may not be negative");
    } else if (argument == "--seed") {
      line.Seed = ParseNumber<uint64_t>(argument, next());
    } else if (argument == "--save") {
      line.SaveFolder = nextPath();
    } else if (argument == "--assets") {
      line.AssetsFolder = nextPath();
    } else if (argument == "--settings") {
      line.SettingsFile = nextPath();
    } else if (argument == "--check-content") {
      line.Command = CommandLine::Mode::CheckContent;
      line.CheckFolder = nextPath();
    } else if (argument == "--gallery") {
      line.Gallery = true;
    } else if (argument == "--screenshot") {
      const std::string& value = next();
      // Splits at the first colon, so the file part may hold more of them: "60:C:/a.png" means
      // frame 60 and "C:/a.png". Both ":a.png" and "60:" are refused.
      size_t colon = value.find(':');
      if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
        throw std::invalid_argument("--screenshot needs FRAME:FILE.png, not " + Quoted(value));
      line.Screenshots.push_back(
          {ParseNumber<int64_t>("--screenshot", value.substr(0, colon)), value.substr(colon + 1)});
    } else if (argument == "--script") {
      line.Script = nextPath();
    } else if (argument == "--help" || argument == "-h") {
      // Does not end the walk, so a bad argument after --help still throws and main exits with 64
      // instead of 0.
      line.Command = CommandLine::Mode::Help;
    } else {
      throw std::invalid_argument("unknown argument " + Quoted(argument));
    }
  }
  // Only a play run is held to these rules; in the other modes a script path is stored and not
  // looked at.
  if (line.Script && line.Command == CommandLine::Mode::Play) {
    // A script plays on the simulated clock: frame counts and screenshots are its own steps.
    if (!line.Headless) throw std::invalid_argument("--script needs --headless");
    if (line.Frames) throw std::invalid_argument("--script and --frames do not go together");
    if (!line.Screenshots.empty())
      throw std::invalid_argument(
          "--script and --screenshot do not go together (use the script's screenshot step)");
  }
  // A scripted run arrives here with no screenshots, so the 600-frame default is never applied to
  // it.
  if (line.Command == CommandLine::Mode::Play) CheckScreenshots(line);
  return line;
}
