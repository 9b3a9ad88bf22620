// The play-script parser on arbitrary text: it must accept or refuse every line with a message
// naming the line, never crash or hang.

#include <cstdlib>
#include <string_view>

#include "engine/script/PlayScript.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::PlayScript script = engine::PlayScript::Parse(text);
  for (const engine::ScriptError& error : script.Errors) {
    // A refused line is named by its number, which lies inside the text.
    if (error.Line < 1) std::abort();
    if (error.Describe("fuzz.script").empty()) std::abort();
  }
  return 0;
}
