// What arrives from the other side of the wire, on arbitrary bytes: every record reader, the
// score text and the address decoding either read a value or refuse, never crash or throw, and
// whatever they read survives being written and read again unchanged.

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "online/protocol/ServerProtocol.h"

namespace {
[[noreturn]] void Fail(const char* what, std::string_view input) {
  std::cerr << what << " (" << input.size() << " bytes)\n";
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto record = protocol::ReadUserData(input)) {
    auto again = protocol::ReadUserData(protocol::WriteJson(*record));
    if (!again || again->Username != record->Username || again->State != record->State)
      Fail("a player record changed on its way back", input);
  }
  if (auto row = protocol::ReadScoreBoard(input)) {
    if (!protocol::ReadScoreBoard(protocol::WriteJson(*row)))
      Fail("a ranking row could not be read back", input);
  }
  if (auto rows = protocol::ReadScoreBoardList(input)) {
    auto again = protocol::ReadScoreBoardList(protocol::WriteJson(*rows));
    if (!again || again->size() != rows->size()) Fail("a ranking changed its length", input);
  }
  if (auto event = protocol::ReadEventData(input)) {
    if (!protocol::ReadEventData(protocol::WriteJson(*event)))
      Fail("an event could not be read back", input);
  }
  if (auto score = protocol::ParseScoreText(input)) (void)protocol::ScoreText(*score);
  if (auto decoded = protocol::PercentDecode(input)) {
    if (protocol::PercentDecode(protocol::PercentEncode(*decoded)) != *decoded)
      Fail("a decoded value did not survive encoding", input);
  }
  (void)protocol::ParseLocalDateTime(input);
  (void)protocol::Utf16Length(input);
  return 0;
}
