#pragma once

// Where a phone code goes. The local sender writes it to a file for play on one machine and for
// tests; the gateway sender posts it to an SMS service over HTTP.

#include <filesystem>
#include <mutex>
#include <string>

namespace server {

struct SmsMessage {
  std::string DeviceId;
  std::string Phone;
  std::string Code;
};

class SmsSender {
 public:
  virtual ~SmsSender() = default;
  // False when the message could not be handed on; the call then answers 502.
  virtual bool Send(const SmsMessage& message) = 0;
};

// Appends "<phone>\t<code>\n" to a file, and/or writes the code alone to
// "<folder>/<percent-encoded device id>.code" (replacing the last one), so a play script that
// knows its device reads its code from one place.
class FileSmsSender final : public SmsSender {
 public:
  FileSmsSender(std::filesystem::path file, std::filesystem::path folder)
      : File(std::move(file)), Folder(std::move(folder)) {}
  bool Send(const SmsMessage& message) override;

 private:
  std::filesystem::path File;
  std::filesystem::path Folder;
  std::mutex Mutex;  // one append at a time
};

// Posts {"to": phone, "code": code, "text": text} as JSON to the gateway's address with
// "Authorization: Bearer <token>"; any answer of 2xx counts as sent.
class HttpSmsSender final : public SmsSender {
 public:
  HttpSmsSender(std::string url, std::string token, std::string textTemplate);
  bool Send(const SmsMessage& message) override;

 private:
  std::string Url;
  std::string Token;
  std::string TextTemplate;  // "{code}" stands for the code
};

}  // namespace server
