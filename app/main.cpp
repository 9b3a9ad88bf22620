/*
 * Runs the executable: main parses the arguments, hands them to one function per mode and returns
 * that function's result as the exit code. Play is the longest path. It reads the script, the
 * settings and the save in that order, builds the engine, loads the content pack, and then drives
 * a window, a script or a counted loop of headless steps. Failures that the mode functions do not
 * handle themselves escape as exceptions, and main turns their types into exit codes.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "content/Authoring.h"
#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "content/PackPlaytest.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/QuitRequest.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShareSheet.h"
#include "engine/render/Window.h"
#include "engine/script/PlayScript.h"
#include "engine/ui/UIGraphics.h"
#include "flow/GameManager.h"
#include "online/LeaderboardManager.h"
#include "save/EncryptedPreferences.h"
#include "shell/CanvasUI.h"

namespace {

// kUsage in app/CommandLine.cpp lists these numbers for the user, so a change here needs the same
// change there. They are the values sysexits.h uses.
constexpr int kExitUsage = 64;
constexpr int kExitContent = 65;
constexpr int kExitSave = 74;
constexpr int kExitNoInput = 66;
constexpr int kExitNoWindow = 69;
// A step of a play script failed.
constexpr int kExitScriptFailed = 70;
constexpr int kExitSettings = 78;

// The settings the game reads; any other key, or one of these holding the wrong type, is named
// in a warning at start. A new setting is added here with the constant it is read by.
constexpr engine::SettingDeclaration kGameSettings[] = {
    {EncryptedPreferences::kPrivateKeySetting, engine::SettingType::Text},
    {EncryptedPreferences::kKeysSetting, engine::SettingType::TextList},
    {GameManager::kFestivalVotePageSetting, engine::SettingType::Text},
    {CanvasUI::kDiagnosticsSetting, engine::SettingType::Flag},
    {LeaderboardManager::kServerAddressSetting, engine::SettingType::Text},
    {LeaderboardManager::kLocalTestSetting, engine::SettingType::Flag},
    {LeaderboardManager::kLocalTestAddressSetting, engine::SettingType::Text},
    {LeaderboardManager::kRulesPageSetting, engine::SettingType::Text}};

std::filesystem::path AssetsFolder(const CommandLine& line, const char* argv0) {
  if (line.AssetsFolder) return *line.AssetsFolder;
  // Beside the executable first (an installed game), then the source tree it was built from.
  std::error_code error;
  // weakly_canonical resolves symbolic links, so starting the game through a link still leads to
  // the folder of the real executable.
  auto beside = std::filesystem::weakly_canonical(argv0, error).parent_path() / "assets";
  // The scenes subfolder is the proof that this is a pack: an unrelated folder called assets falls
  // through to the source tree. A folder given with --assets skips this test.
  if (!error && std::filesystem::is_directory(beside / "scenes")) return beside;
  return TOLVARIS_SOURCE_ASSETS;
}

// Used by both Play and PrintPreferences, so the prefs command reaches the same save as a game
// started with the same --save.
std::filesystem::path SaveFolder(const CommandLine& line) {
  return line.SaveFolder ? *line.SaveFolder : engine::DefaultUserDataFolder();
}

// Either stores one value and prints nothing, or prints all entries as a JSON array. When there is
// no save yet the array is empty.
int PrintPreferences(const CommandLine& line) {
  std::filesystem::path file = SaveFolder(line) / engine::kPreferenceFileName;
  if (line.SetPreference) {
    const CommandLine::PreferenceToSet& set = *line.SetPreference;
    // Lets a value be stored before the game has ever run; folders that already exist are no
    // error.
    std::filesystem::create_directories(file.parent_path());
    auto store = engine::OpenSqlitePreferenceStore(file);
    // ParseCommandLine has admitted only these three type names and has tried the number already,
    // so exactly one line applies and neither conversion meets text it cannot read.
    if (set.Type == "int") store->SetInt(set.Key, std::stoi(set.Value));
    if (set.Type == "float") store->SetFloat(set.Key, std::stof(set.Value));
    if (set.Type == "text") store->SetString(set.Key, set.Value);
    return 0;
  }
  engine::Json out = engine::Json::array();
  // Inspecting a save never creates or changes one. A log left without its main file is a
  // damaged save, which the store refuses.
  std::error_code error;
  if (std::filesystem::exists(file, error) ||
      std::filesystem::exists(file.string() + "-wal", error)) {
    auto store = engine::OpenSqlitePreferenceStore(file, engine::StoreAccess::ReadOnly);
    for (const auto& entry : store->AllEntries()) {
      engine::Json row;
      row["key"] = entry.Key;
      row["type"] = engine::PreferenceStore::TypeName(entry.Type());
      // The type held by the variant decides the JSON type, so a stored number prints as a number
      // and a text as a quoted string.
      std::visit([&](const auto& value) { row["value"] = value; }, entry.Stored);
      out.push_back(std::move(row));
    }
  }
  std::cout << out.dump(2) << "\n";
  return 0;
}

int CheckContent(const CommandLine& line) {
  // The faults come back as a list, so they can be printed one per line and counted. They go to
  // standard output because they are the result of this command.
  auto errors = CheckGamePack(line.CheckFolder);
  for (const auto& error : errors) std::cout << error.ToString() << "\n";
  if (errors.empty()) {
    std::cout << "content pack " << line.CheckFolder.string() << " is sound\n";
    return 0;
  }
  std::cout << errors.size() << " fault(s) in " << line.CheckFolder.string() << "\n";
  return 1;
}

// One line per mission with its values, then its faults; exit 1 when there is one.
int Playtest(const CommandLine& line) {
  size_t faults = 0;
  for (const MissionPlaytestReport& report : PlaytestGamePack(line.CheckFolder)) {
    // A report without a mission id gets no line of values, but its faults below are still printed
    // and counted.
    if (!report.MissionId.empty()) {
      std::cout << report.MissionId << ": starting value " << engine::ToText(report.StartingValue)
                << ", worst " << engine::ToText(report.WorstValue) << ", best "
                << engine::ToText(report.BestValue) << ", sample game "
                << (report.WalkthroughValue ? engine::ToText(*report.WalkthroughValue) : "none")
                << "\n";
    }
    for (const auto& error : report.Faults) std::cout << error.ToString() << "\n";
    faults += report.Faults.size();
  }
  if (faults == 0) return 0;
  std::cout << faults << " fault(s) in " << line.CheckFolder.string() << "\n";
  return 1;
}

int Author(const CommandLine& line) {
  if (line.AuthorOperation == "playtest") return Playtest(line);
  // update-values has no branch of its own: it is what remains once the other names have been
  // tested, since ParseCommandLine admits only four. A new operation needs a branch here, or it
  // would run as update-values.
  AuthoringOperation operation = AuthoringOperation::UpdateValues;
  std::optional<ResourceType> resource;
  if (line.AuthorOperation == "update-icons") operation = AuthoringOperation::UpdateIcons;
  if (line.AuthorOperation == "add-resource") {
    operation = AuthoringOperation::AddResource;
    ResourceType parsed{};
    // An unknown name returns before RunAuthoring is called. For the operations that take no
    // resource, the optional stays empty.
    if (engine::TryParseEnum(line.AuthorResource, parsed)) resource = parsed;
    if (!resource) {
      std::cerr << "tolvaris: '" << engine::EchoInput(line.AuthorResource)
                << "' is not a resource\n";
      return kExitUsage;
    }
  }
  AuthoringResult result = RunAuthoring(line.CheckFolder, operation, resource);
  for (const std::string& file : result.ChangedFiles) std::cout << "wrote " << file << "\n";
  std::cout << result.ChangedAssets << " asset(s) changed in " << result.ChangedFiles.size()
            << " file(s)\n";
  return 0;
}

// Scene 0 is the normal start. With --gallery the first scene whose label contains "Gallery", in
// that letter case, is taken. The pack must be loaded before this is called, and a pack without
// such a scene ends in main's general handler with exit code 1.
int SceneToPlay(const engine::Engine& engine, const CommandLine& line) {
  if (!line.Gallery) return 0;
  for (int i = 0; i < engine.SceneCount(); ++i)
    if (engine.SceneLabel(i).find("Gallery") != std::string::npos) return i;
  throw std::runtime_error("the content pack has no gallery scene");
}

// The play script, parsed before anything runs. Its faults are printed as FILE:LINE: lines.
std::optional<engine::PlayScript> ReadScript(const std::filesystem::path& file, int& exitCode) {
  std::ifstream in(file, std::ios::binary);
  // On Linux an ifstream can open a folder and then reads nothing from it. The is_regular_file
  // test reports that as an unreadable script instead of an empty one.
  if (!std::filesystem::is_regular_file(file) || !in) {
    std::cerr << "tolvaris: cannot read the script "
              << engine::EchoInput(file.string(), engine::kEchoedPathCharacters) << "\n";
    // exitCode is written only on the paths that return nullopt, and Play reads it only then.
    exitCode = kExitNoInput;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  engine::PlayScript script = engine::PlayScript::Parse(text.str());
  for (const auto& error : script.Errors) std::cerr << error.Describe(file.string()) << "\n";
  if (!script.IsValid()) {
    exitCode = kExitUsage;
    return std::nullopt;
  }
  return script;
}

// Screenshots asked for by script steps are not in CommandLine::Screenshots, so Play needs this
// scan to know whether a headless scripted run will draw.
bool TakesScreenshots(const std::optional<engine::PlayScript>& script) {
  if (!script) return false;
  for (const auto& step : script->Steps)
    if (step.Type == engine::ScriptStep::Kind::Screenshot) return true;
  return false;
}

int Play(const CommandLine& line, const char* argv0,
         std::chrono::steady_clock::time_point started) {
  // The script comes before everything else, so one with faults ends the run before the settings
  // are read or the save is opened.
  std::optional<engine::PlayScript> script;
  if (line.Script) {
    int exitCode = 0;
    script = ReadScript(*line.Script, exitCode);
    if (!script) return exitCode;
  }
  // Declared before the engine and so destroyed after it, which keeps it alive while the engine is
  // torn down.
  engine::ConsoleLogSink console;
  std::filesystem::path saveFolder = SaveFolder(line);

  engine::EngineConfig config;
  config.Headless = line.Headless;
  config.Seed = line.Seed;
  // Settings first: when they are refused, no new save has been made.
  config.Options = line.SettingsFile
                       ? engine::Settings::LoadFile(*line.SettingsFile, /*bRequired=*/true)
                       : engine::Settings::LoadFile(saveFolder / engine::kSettingsFileName);
  for (const std::string& warning : config.Options.Check(kGameSettings))
    engine::Log::Warning(warning);
  config.Preferences = engine::OpenSqlitePreferenceStore(saveFolder / engine::kPreferenceFileName);
  // config is moved from here and must not be read afterwards.
  engine::Engine engine(std::move(config));
  // started was taken on main's first line, so the measured time includes parsing the arguments
  // and reading the script and settings.
  engine.Service<engine::RenderSystem>().MeasureStartUpFrom(started);
  // A run on its own save folder keeps its shared pictures there too.
  engine.Service<engine::ShareSheet>().CacheFolder =
      line.SaveFolder ? *line.SaveFolder / "cache" : engine::DefaultCacheFolder();
  // The order matters: types are registered before the pack is loaded, and the pack is loaded
  // before SceneToPlay searches the scene labels.
  RegisterGameTypes(engine.Types());
  LoadGamePack(engine, AssetsFolder(line, argv0));

  if (!line.Headless || !line.Screenshots.empty() || TakesScreenshots(script)) {
    // Drawing needs the fonts: a missing one stops the game here, not at the first label.
    engine.Service<engine::TextService>().Regular();
  }
  if (!line.Headless) {
    // Declared outside the try so that the handler covers the constructor alone. A runtime_error
    // from loading the scene or from Run must not be reported as a missing window.
    std::unique_ptr<engine::GameWindow> window;
    try {
      window = std::make_unique<engine::GameWindow>(engine, "تولواریس", 1280, 720);
    } catch (const std::runtime_error& error) {
      std::cerr << "tolvaris: " << error.what() << " (run with --headless to play without one)\n";
      return kExitNoWindow;
    }
    engine.LoadScene(SceneToPlay(engine, line));
    window->Run(line.Frames.value_or(0), [&](int64_t frame) {
      // Several screenshots may name the same frame, so the search goes through the whole list.
      for (const auto& shot : line.Screenshots)
        if (shot.Frame == frame)
          engine.Service<engine::RenderSystem>().RequestScreenshot(shot.File);
    });
    return 0;
  }

  engine.LoadScene(SceneToPlay(engine, line));
  if (script) {
    engine::ScriptResult result = engine::RunPlayScript(engine, *script);
    // Comes before the result is examined, so a failed script also shuts the game down.
    engine.Quit();
    if (!result.Ok) {
      std::cerr << result.Describe(line.Script->string()) << "\n";
      return kExitScriptFailed;
    }
    engine::Log::Info("Played " + result.Describe(line.Script->string()));
    return 0;
  }
  int64_t frames = line.Frames.value_or(kDefaultHeadlessFrames);
  // Frames count from 1, as CheckScreenshots expects. The quit request is tested before each step:
  // one made during frame 10 stops the loop before frame 11, and screenshots due later are not
  // taken.
  for (int64_t frame = 1; frame <= frames && !engine::QuitWasRequested(engine); ++frame) {
    for (const auto& shot : line.Screenshots)
      if (shot.Frame == frame) engine.Service<engine::RenderSystem>().RequestScreenshot(shot.File);
    engine.Step();
  }
  engine.Quit();
  // Reports the engine's own count, because a quit request can end the loop before the requested
  // number.
  engine::Log::Info("Stopped after " + std::to_string(engine.GetTime().FrameCount) + " frames");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
#ifdef __GLIBC__
  // Large blocks (decoded atlas pages, pictures) are mapped from the system and given back as
  // soon as they are freed. glibc's default threshold rises with each such block freed, after
  // which the next pages land in the heap and their memory stays with the process once the
  // textures hold them.
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
  // Lives outside both try blocks because the first fills it and the second reads it.
  CommandLine line;
  try {
    line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::cerr << "tolvaris: " << error.what() << "\n" << kUsage;
    return kExitUsage;
  }
  // Handlers are tried from top to bottom, so the one for std::exception has to stay last. Placed
  // earlier, it would catch the errors derived from it and turn their own exit codes into 1.
  try {
    switch (line.Command) {
      case CommandLine::Mode::Help:
        std::cout << kUsage;
        return 0;
      case CommandLine::Mode::Prefs:
        return PrintPreferences(line);
      case CommandLine::Mode::CheckContent:
        return CheckContent(line);
      case CommandLine::Mode::Author:
        return Author(line);
      case CommandLine::Mode::Play:
        return Play(line, argv[0], started);
    }
  } catch (const engine::SaveStoreError& error) {
    std::cerr << "tolvaris: " << error.what() << "\n";
    return kExitSave;
  } catch (const engine::SettingsError& error) {
    std::cerr << "tolvaris: " << error.what() << "\n";
    // One exception type covers two cases: a settings file that cannot be read gives 66, any other
    // settings fault gives 78.
    return error.Kind == engine::SettingsError::Fault::Unreadable ? kExitNoInput : kExitSettings;
  } catch (const engine::FontError& error) {
    std::cerr << "tolvaris: " << error.what() << "\n";
    return kExitContent;
  } catch (const engine::ContentLoadError& error) {
    std::cerr << "tolvaris: the content pack has faults:\n" << error.what() << "\n";
    return kExitContent;
  } catch (const std::exception& error) {
    std::cerr << "tolvaris: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
