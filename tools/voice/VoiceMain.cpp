// tolvaris-voices LINES OUTPUT_FOLDER [ESPEAK]: synthesises every line of the voice list to
// OUTPUT_FOLDER/<Id>.wav with espeak-ng (or the program ESPEAK), baking only changed lines.

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/voice/VoiceBake.h"

int main(int argc, char** argv) {
  // Wrong usage returns 64 and a failed bake 1, so a calling script can tell them apart.
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: tolvaris-voices LINES OUTPUT_FOLDER [ESPEAK]\n";
    return 64;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw voice::VoiceError(std::string("cannot read ") + argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    // The whole list is checked before Bake touches the output folder, so a bad line leaves the
    // earlier bake as it was.
    const auto lines = voice::ReadLines(voice::Json::parse(text.str()));
    // Started after the list is read, so the time covers the bake alone; the steady clock is not
    // moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    const voice::BakeReport report = voice::Bake(lines, argc == 4 ? argv[3] : "espeak-ng", argv[2]);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "tolvaris-voices: " << report.Synthesised << " synthesised, " << report.Kept
              << " unchanged, " << report.Removed << " removed; " << report.Bytes / 1024
              << " KiB in " << argv[2] << " (" << seconds << " s)\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "tolvaris-voices: " << error.what() << "\n";
    return 1;
  }
}
