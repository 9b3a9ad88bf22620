// tolvaris-synth RECIPES OUTPUT_FOLDER: renders every clip of the recipe file to
// OUTPUT_FOLDER/<Name>.wav (mono, 16-bit PCM).
// tolvaris-synth --list RECIPES: prints each clip's name, length in seconds and sample rate.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Synth.h"

namespace {

// Binary mode hands the parser the file's bytes unchanged. An unreadable file and malformed JSON
// both end as exceptions that main turns into a message and status 1.
synth::Json ReadRecipeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return synth::Json::parse(text.str());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Both forms have three arguments, so this test comes first; otherwise "--list" would be taken
    // for a recipe file.
    if (argc == 3 && std::string(argv[1]) == "--list") {
      for (const synth::Clip& clip : synth::ReadRecipes(ReadRecipeFile(argv[2])))
        std::cout << clip.Name << " " << clip.Length << " " << clip.SampleRate << "\n";
      return 0;
    }
    if (argc != 3) {
      std::cerr << "usage: tolvaris-synth RECIPES OUTPUT_FOLDER | --list RECIPES\n";
      return 64;
    }
    const std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output);
    uintmax_t bytes = 0;
    // The whole recipe file is read before the first clip is rendered, so a fault in a late recipe
    // stops the run before a WAV is written.
    auto clips = synth::ReadRecipes(ReadRecipeFile(argv[1]));
    for (const synth::Clip& clip : clips) {
      std::filesystem::path file = output / (clip.Name + ".wav");
      synth::WriteWav(file, synth::Render(clip), clip.SampleRate);
      bytes += std::filesystem::file_size(file);
    }
    // The total is cut to whole KiB: 2047 bytes print as 1.
    std::cout << "tolvaris-synth: " << clips.size() << " clips, " << bytes / 1024 << " KiB in "
              << output.string() << "\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "tolvaris-synth: " << error.what() << "\n";
    return 1;
  }
}
