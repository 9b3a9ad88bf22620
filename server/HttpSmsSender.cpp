/*
 * Sends a verification code by posting a JSON body to a configured SMS gateway with libcurl. Send
 * fills the text template, builds the headers, performs one blocking request and reports success
 * only for a 2xx answer; it does not retry. The two deleters free the curl handle and header list
 * on every return path.
 */
#include <curl/curl.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "server/SmsSender.h"

namespace server {
namespace {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Returning the full byte count tells libcurl the data was handled; a smaller count would abort
// the transfer. Without a callback the answer would be printed to standard output.
size_t Discard(char*, size_t size, size_t count, void*) {
  return size * count;
}

}  // namespace

HttpSmsSender::HttpSmsSender(std::string url, std::string token, std::string textTemplate)
    : Url(std::move(url)), Token(std::move(token)), TextTemplate(std::move(textTemplate)) {}

bool HttpSmsSender::Send(const SmsMessage& message) {
  std::string text = TextTemplate.empty() ? std::string("{code}") : TextTemplate;
  // Only the first placeholder is replaced, 6 being its length: "Code {code}" with 4821 becomes
  // "Code 4821". A template without one goes out unchanged.
  if (size_t at = text.find("{code}"); at != std::string::npos) text.replace(at, 6, message.Code);
  const std::string body =
      nlohmann::json{{"to", message.Phone}, {"code", message.Code}, {"text", text}}.dump();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return false;
  std::unique_ptr<curl_slist, HeaderDeleter> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"));
  if (!Token.empty()) {
    // The token goes only into this header; it is never written to a log.
    const std::string authorization = "Authorization: Bearer " + Token;
    // The list is released before appending because the same head pointer comes back, and reset
    // would otherwise free it.
    headers.reset(curl_slist_append(headers.release(), authorization.c_str()));
  }
  curl_easy_setopt(curl.get(), CURLOPT_URL, Url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  // libcurl keeps this pointer without copying, so body must outlive the request.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 10L);
  // Keeps libcurl from using signals for timeouts, which is unsuitable in a threaded program.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
  if (curl_easy_perform(curl.get()) != CURLE_OK) return false;
  // CURLE_OK only means an answer arrived, even a 404 or 500. Redirects are not followed, so a 302
  // counts as failure too.
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  return status >= 200 && status < 300;
}

}  // namespace server
