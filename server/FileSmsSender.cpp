/*
 * Delivers a code by appending it to a shared file, writing it to a per-device file, or both, and
 * reports success only if every configured write succeeded.
 */
#include <fstream>

#include "online/protocol/ServerProtocol.h"
#include "server/SmsSender.h"

namespace server {

bool FileSmsSender::Send(const SmsMessage& message) {
  std::lock_guard lock(Mutex);
  bool sent = true;
  if (!File.empty()) {
    std::ofstream out(File, std::ios::app);
    out << message.Phone << '\t' << message.Code << '\n';
    sent = sent && static_cast<bool>(out.flush());
  }
  if (!Folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(Folder, error);
    // Written beside and renamed, so a reader never sees half a code.
    const std::filesystem::path target =
        Folder / (protocol::PercentEncode(message.DeviceId) + ".code");
    const std::filesystem::path partial = target.string() + ".partial";
    {
      std::ofstream out(partial, std::ios::trunc);
      out << message.Code;
      sent = sent && static_cast<bool>(out.flush());
    }
    // The inner block has closed the partial file by now, so the rename moves a complete one.
    std::filesystem::rename(partial, target, error);
    sent = sent && !error;
  }
  return sent;
}

}  // namespace server
